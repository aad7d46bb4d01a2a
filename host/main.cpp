#include "host_window.h"
#include "main.h"

#ifdef Q_OS_WIN
#include "host_rules.h"
#include "windows/win_host.h"
#endif

#include <string>
#include <vector>

// The desktop program: it owns the process and the window, and hands over to the application.
int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    host::win::attachParentConsole();
    host::win::ComApartment com;
    // The runtime's narrow argv goes through the ANSI code page and loses Arabic
    // text; the wide command line, turned to UTF-8 here, keeps every argument.
    std::vector<std::string> arguments = host::utf8Arguments(host::win::commandLine());
    std::vector<char *> utf8Argv;
    for (std::string &argument : arguments)
        utf8Argv.push_back(argument.data());
    utf8Argv.push_back(nullptr);
    if (!arguments.empty()) {
        argc = static_cast<int>(arguments.size());
        argv = utf8Argv.data();
    }
#endif
    return quibelarMain(argc, argv, showHostWindow);
}
