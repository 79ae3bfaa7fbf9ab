// The table compiler: turns the readable sources of the configuration tables into the table
// index, the record file and the enciphered battle-skill lines the client ships.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "config/config_package_builder.h"
#include "core/encrypt.h"
#include "core/key_value_loader.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "table_compiler/table_sources.h"

// Past the option parsing, 0 is returned only after writeTo has succeeded, and every failure
// returns 1, so a build script can rely on the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Compiles the configuration table sources into the shipped configuration files"};
    std::string tables;
    std::string out;
    std::string cipherSettings;
    app.add_option("--tables", tables, "Folder of the table sources")->required();
    app.add_option("--out", out,
                   "Folder that receives db_index.txt, config_big_file.qmr and "
                   "fight_config.qmr")
        ->required();
    app.add_option("--cipher-settings", cipherSettings,
                   "Settings file (key = value) with the battle-skill key and the cipher seed; "
                   "the built-in defaults otherwise");
    // The macro returns from main itself when parsing fails or help is asked for, so the code
    // below runs only with both required folders given.
    CLI11_PARSE(app, argc, argv);

    engine::Log::setConsoleOutput(true);
    // The cipher must be configured before compileFolder hands definitions to the builder. Without
    // the option this block is skipped; a settings file that cannot be read or is refused ends the
    // run rather than falling back to the defaults.
    if (!cipherSettings.empty()) {
        std::optional<std::string> text = engine::FileSystem::readText(cipherSettings);
        if (!text) return 1;
        const core::KeyValueLoader::Values values = core::KeyValueLoader::parse(*text);
        if (!core::Encrypt::configure(core::CipherSettings::fromSettings(values))) {
            return 1;
        }
    }

    config::ConfigPackageBuilder builder;
    tools::CompileSummary summary;
    std::vector<std::string> errors;
    // Errors are collected over the whole folder and printed together; since writeTo comes later,
    // a failed compile leaves the output folder untouched.
    if (!tools::compileFolder(tables, builder, summary, errors)) {
        for (const std::string& error : errors) fmt::print(stderr, "error: {}\n", error);
        fmt::print(stderr, "table compiler: {} error(s); nothing written\n", errors.size());
        return 1;
    }
    if (!builder.build().writeTo(out)) return 1;
    fmt::print("table compiler: {} tables, {} records, {} battle-skill lines into {}\n",
               summary.tables, summary.records, summary.fightLines, out);
    return 0;
}
