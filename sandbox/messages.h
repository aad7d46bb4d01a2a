#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The languages the service answers in.
enum class Lang { Ar, En, Tr };

// The best supported language of an "Accept-Language" header (weights
// honoured); English when it names none of them.
Lang langFromHeader(const QByteArray &acceptLanguage);
// "ar", "en" or "tr".
QString langCode(Lang lang);
// The language of a code such as "tr" or "en-GB"; nothing for others.
std::optional<Lang> langFromCode(const QString &code);

// Every text the sandbox shows to a person, in the three languages.
enum class Msg {
    ServerError,
    NotFound,
    RecordNotFound,
    MethodNotAllowed,
    Unauthenticated,
    CompanyRequired,
    NotAMember,
    CannotRead,
    CannotWrite,
    AdminOnly,
    BadJson,
    BodyNotObject,
    FieldRequired,
    FieldText,
    FieldNumber,
    FieldInteger,
    FieldBoolean,
    FieldList,
    FieldObject,
    FieldDate,
    FieldChoice,
    FieldPositive,
    FieldReference,
    FieldTooLarge,
    EmailInvalid,
    EmailTaken,
    PasswordTooShort,
    BadCredentials,
    BadCode,
    ChallengeExpired,
    CaptchaRequired,
    ResetCodeSent,
    ResetCodeInvalid,
    PasswordChanged,
    EmailCodeSent,
    PhoneCodeSent,
    VerificationCodeInvalid,
    PhoneInvalid,
    SignedOut,
    InvitationAccepted,
    InvitationDeclined,
    ActionNotAllowed,
    UnknownOperation,
    TooManyOperations,
    SessionNotOpen,
    AllocationTooLarge,
    OwnerProtected,
    AlreadyMember,
    FileMissing,
    FileTooLarge,
    FileTypeNotAccepted,
    DocumentUnavailable,
    LinkExpired,
    CaptchaTitle,
    CaptchaPrompt,
    CaptchaButton,
    CaptchaDone,
    LowStockTitle,
    LowStockBody,
    OverdueInvoiceTitle,
    OverdueInvoiceBody,
    OverdueBillTitle,
    OverdueBillBody,
    ChequeDueTitle,
    ChequeDueBody,
    ContractEndingTitle,
    ContractEndingBody,
    TemplateGeneric,
    TemplateRetail,
    TemplateServices,
    TemplateRestaurant,
    DocumentFooter,
    DocumentPrint,
    DocumentLines,
    DocumentRecords,
    JournalUnbalanced,
    ShiftAlreadyOpen,
    ReturnMismatch,
    ComponentNotStock,
    HttpsRequired,
    GroupAccount,
    RoleInUse,
    FieldTooLong,
    TooManyLines,
    BodyTooLarge,
    HeadTooLarge,
    LengthRequired,
    CompanyInvalid,
    TooManySignIns,
    FieldNegative,
    PeriodClosed,
    EarlierPeriodOpen,
    LaterPeriodClosed,
    NotYearStart,
    NotYearEnd,
    YearAlreadyOpen,
    YearHasNoPeriods,
    EarlierYearOpen,
    DraftJournalsInYear,
    YearOpened,
    YearClosed,
    NoExchangeRate,
    CashBoxesRevalued,
    DepreciationRun,
    JournalTooFewLines,
    SameRecord,
    BaseCurrencyRate,
    DateBefore,
    CategoryLoop,
    MonthFormat,
    ContactNotCustomer,
    ContactNotSupplier,
    ReturnOverTotal,
    ReturnItemNotSold,
    ReturnQtyOverSold,
    Count  // not a message: the number of messages
};

QString translate(Msg msg, Lang lang);

// A message with its arguments, put into words once the language is known.
struct Text {
    Msg msg;
    QStringList args = {};

    QString in(Lang lang) const;
};
