// Reads a saved game and writes it again as this build of the game writes
// it: the browser's tests compare the bytes of its saves with these.
//
//   resave_game <saved game> <new file>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "field/hooks.h"
#include "persist/saved_game.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <saved game> <new file>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gameHooks = GameHooks{};
    if (!in || !ReadGame(text)) {
        std::fprintf(stderr, "%s is not a game this build reads\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    WriteGame(out);
    return out ? 0 : 1;
}
