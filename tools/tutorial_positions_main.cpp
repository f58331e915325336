// Writes the tutorial's step table and positions into a folder (the
// committed data/tutorial/), or with --draw prints every position.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/tutorial_positions.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--search") {
        searchSection = argv[2];
        drawEachStep = false;
    }
    if (argc != 2 && searchSection.empty()) {
        std::fprintf(stderr, "usage: %s <tutorial folder> | --draw\n", argv[0]);
        return 2;
    }
    const std::string argument = argv[1];
    drawEachStep = argument == "--draw";
    const TutorialFiles files = BuildTutorialFiles();
    if (drawEachStep || !searchSection.empty()) return 0;
    const std::filesystem::path folder = argument;
    // Positions of steps that no longer have one must not linger.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".sav") std::filesystem::remove(entry.path());
    bool ok = WriteText(folder / "settings.cfg", files.settings);
    for (const auto& [step, text] : files.positions)
        ok = WriteText(folder / ("tutorial" + std::to_string(step) + ".sav"), text) && ok;
    if (!ok) std::fprintf(stderr, "could not write into %s\n", folder.string().c_str());
    return ok ? 0 : 1;
}
