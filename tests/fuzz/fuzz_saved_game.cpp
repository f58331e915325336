// The saved-game reader on arbitrary bytes: it never crashes, and whatever
// it accepts is a field the game can walk and writes back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "persist/saved_game.h"

// Each input goes through ParseGame; an accepted game has its shape and array sizes checked, then
// is formatted, parsed again and compared with the first result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    SavedGame game;
    // A refused input still returns 0, not -1, so libFuzzer may keep it in the corpus and mutate
    // it further.
    if (ParseGame(std::string_view(reinterpret_cast<const char*>(data), size), game) != GameRefusal::None) return 0;

    const FieldShape& shape = game.header.shape;
    FUZZ_CHECK(shape.dimCount >= 2 && shape.dimCount <= MAX_DIMS);
    FUZZ_CHECK(shape.cellCount >= 1 && shape.cellCount <= MAX_LOADED_CELLS);
    // One content entry per cell: a 9 by 9 shape needs 81, and the next check holds state to the
    // same count.
    FUZZ_CHECK(game.content.size() == static_cast<std::size_t>(shape.cellCount));
    FUZZ_CHECK(game.state.size() == game.content.size());
    FUZZ_CHECK(game.header.counters.bombCount > 0);
    FUZZ_CHECK(game.header.gameId.size() <= MAX_GAME_ID_BYTES);

    SavedGame again;
    FUZZ_CHECK(ParseGame(FormatGame(game.header, game.content, game.state), again) == GameRefusal::None);
    FUZZ_CHECK(again.content == game.content);
    FUZZ_CHECK(again.state == game.state);
    FUZZ_CHECK(again.header.shape.sizes == shape.sizes);
    FUZZ_CHECK(again.header.elapsedMs == game.header.elapsedMs);
    FUZZ_CHECK(again.header.levelId == game.header.levelId);
    FUZZ_CHECK(again.header.gameMode == game.header.gameMode);
    // With olderFormat set, the id may differ after the round trip.
    if (!game.olderFormat) FUZZ_CHECK(again.header.gameId == game.header.gameId);
    return 0;
}
