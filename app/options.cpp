/*
 * Turns the argument list into AppOptions in one pass that skips args[0] and stops at the first
 * argument it can't take, with the reason in error.
 */
#include "app/options.h"

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    bool haveFolder = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--testplay") {
            options.testPlay = true;
        } else if (a.rfind("--testplay=", 0) == 0) {
            options.testPlay = true;
            // The prefix is 11 characters long, so "--testplay=abc" gives "abc" and a bare
            // "--testplay=" leaves the socket empty.
            options.testPlaySocket = a.substr(11);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (!haveFolder) {
            // An empty argument also lands here and uses up the one folder place, so a folder
            // after it is refused.
            options.gameFolder = a;
            haveFolder = true;
        } else {
            error = "more than one game folder";
            return std::nullopt;
        }
    }
    return options;
}
