#pragma once

// The current interface language. It carries no texts of its own: translated
// texts come from Qt's translation system; code that must branch on the
// language (composed texts, layout direction, picking a multilingual server
// value) asks which language is current.

#include <QString>
#include <Qt>

#include <optional>

class QObject;

class L {
public:
    enum class Kind { Ar, En, Tr };

    constexpr explicit L(Kind kind) : _kind(kind) {}

    constexpr Kind kind() const { return _kind; }
    constexpr bool operator==(const L &) const = default;

    // "ar", "en" or "tr": the code sent as Accept-Language and stored as the
    // "locale" preference.
    QString code() const;
    // Direction follows the language alone: Arabic right to left.
    Qt::LayoutDirection direction() const { return _kind == Kind::Ar ? Qt::RightToLeft : Qt::LeftToRight; }

    // The Turkish form for Turkish, the English form for English, the Arabic
    // form for anything else.
    template <typename T>
    const T &pick(const T &ar, const T &en, const T &tr) const
    {
        return _kind == Kind::Tr ? tr : _kind == Kind::En ? en : ar;
    }

    // The language of a code after Qt's normalisation ("en_GB" is English);
    // nothing when the application does not speak it.
    static std::optional<L> supported(const QString &code);
    // The language of a code, Arabic when it is not supported.
    static L fromCode(const QString &code);

    // The current language of the screen: there is one for the whole
    // application, set by LanguageCatalog::apply.
    static L of(const QObject *context = nullptr);

private:
    Kind _kind;
};

inline constexpr L LAr{L::Kind::Ar};
inline constexpr L LEn{L::Kind::En};
inline constexpr L LTr{L::Kind::Tr};
