#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Fuzzbolt: merge champions, then watch them fight.", "fuzzbolt"};
    app.set_version_flag("--version", "fuzzbolt " FUZZBOLT_VERSION);
    app.require_subcommand(1);
    auto* play = app.add_subcommand("play", "Open the game in a window");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    if (play->parsed()) {
        std::fputs("fuzzbolt: the game window is not built yet.\n", stderr);
        return 2;
    }
    return 0;
}
