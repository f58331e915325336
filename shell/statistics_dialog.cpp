/*
 * Turns the recorded statistics into table dialogs and acts on the button that closes them.
 * StatisticsWindow makes a fresh snapshot of texts each time, with Cells producing one row per
 * level and kind of game. ShowStatisticsWindow shows such snapshots until something other than
 * Reset is chosen, and the Hall of Fame box can lead on to it.
 */
#include "shell/statistics_dialog.h"

#include "common/text_table.h"
#include "field/game_end.h"
#include "field/hooks.h"
#include "field/statistics.h"
#include "persist/statistics_file.h"

namespace {

// An en dash: no figure yet.
constexpr const char* NONE = "\xE2\x80\x93";

// Level names are consecutive text ids, so row 2 uses TEXT_FIRST_LEVEL_NAME + 2; the row for other
// levels has an id of its own.
std::string RowName(GameKind kind, int row) {
    const std::string level =
        GetText(row == OTHER_LEVELS_ROW ? TEXT_STATISTICS_OTHER_LEVELS : TEXT_FIRST_LEVEL_NAME + row);
    if (kind == GameKind::Ordinary) return level;
    // The level's name by word, so a translation may put it anywhere.
    std::string text = GetText(TEXT_STATISTICS_NO_GUESS_ROW);
    const std::string mark = "{level}";
    const std::size_t at = text.find(mark);
    // A translation without the placeholder still names the level: it is put in front, with a
    // blank between.
    return at == std::string::npos ? level + " " + text : text.replace(at, mark.size(), level);
}

// Zero or less means that no time is recorded.
std::string Time(int32_t ms) { return ms > 0 ? FormatGameTime(ms) : NONE; }

// The eight cells must keep the order of the headings in StatisticsWindow. The win rate needs a
// game played and the mean time a game won, so a row with 3 played and 0 won shows a percentage
// but a dash for the mean.
std::vector<std::string> Cells(GameKind kind, int row, const LevelStatistics& values) {
    return {RowName(kind, row),
            std::to_string(values.played),
            std::to_string(values.won),
            values.played > 0 ? std::to_string(WinPercent(values)) + "%" : NONE,
            std::to_string(values.streak),
            std::to_string(values.bestStreak),
            Time(values.bestMs),
            values.won > 0 ? FormatGameTime(MeanWinMs(values)) : NONE};
}

}  // namespace

TableDialog StatisticsWindow() {
    TableDialog window;
    window.title = GetText(TEXT_STATISTICS_TITLE);
    for (const TextId heading :
         {TEXT_STATISTICS_LEVEL, TEXT_STATISTICS_PLAYED, TEXT_STATISTICS_WON, TEXT_STATISTICS_WIN_RATE,
          TEXT_STATISTICS_STREAK, TEXT_STATISTICS_BEST_STREAK, TEXT_STATISTICS_BEST_TIME, TEXT_STATISTICS_MEAN_TIME})
        window.headings.push_back(GetText(heading));
    // Every ordinary row, so the player sees where each game goes; the
    // no-guess rows only once they hold a game.
    for (int row = 0; row < STATISTICS_ROWS; ++row)
        window.rows.push_back(Cells(GameKind::Ordinary, row, StatisticsOf(statistics, GameKind::Ordinary, row)));
    for (int row = 0; row < STATISTICS_ROWS; ++row) {
        const LevelStatistics& values = StatisticsOf(statistics, GameKind::NoGuess, row);
        if (values.played > 0) window.rows.push_back(Cells(GameKind::NoGuess, row, values));
    }
    window.note = GetText(TEXT_STATISTICS_NOTE);
    // The order must match STATISTICS_RESET_BUTTON (0) and STATISTICS_CLOSE_BUTTON (1), as the
    // dialog's result is compared with these indexes.
    window.buttons = {GetText(TEXT_STATISTICS_RESET), GetText(TEXT_STATISTICS_CLOSE)};
    window.defaultButton = STATISTICS_CLOSE_BUTTON;
    return window;
}

void ShowStatisticsWindow() {
    // The window is rebuilt on each pass, so it returns with emptied figures after a reset and
    // unchanged when the question is declined.
    while (ShowTableDialog(StatisticsWindow()) == STATISTICS_RESET_BUTTON) {
        if (gameHooks.askYesNo(GetText(TEXT_STATISTICS_RESET_QUESTION))) ResetStatistics();
    }
}

void ShowHallOfFameBox(const std::string& text) {
    TableDialog box;
    box.title = GetText(TEXT_PROGRAM_NAME);
    box.text = text;
    // "OK" in every language, as on the game's other dialogs.
    box.buttons = {"OK", GetText(TEXT_MENU_STATISTICS)};
    // The statistics open only after this box has returned its result.
    if (ShowTableDialog(box) == HALL_OF_FAME_STATISTICS_BUTTON) ShowStatisticsWindow();
}
