#include "persist/startup.h"

#include <atomic>
#include <system_error>

#include "common/game_folder.h"
#include "common/text_table.h"
#include "field/field.h"
#include "field/game.h"
#include "field/hooks.h"
#include "field/level.h"
#include "field/moves.h"
#include "persist/extra_options.h"
#include "persist/file_io.h"
#include "persist/high_scores.h"
#include "persist/settings.h"
#include "persist/statistics_file.h"
#include "persist/tutorial_steps.h"
#include "platform/os_services.h"
#include "view/board_view.h"
#include "view/layout.h"
#include "view/painter.h"
#include "view/view_state.h"
#include "view/window_fit.h"

namespace {

// Held from start-up to the end of the process.
OsFile playerFolderLock;
std::atomic<bool> ownsPlayerFolder{false};

}  // namespace

std::filesystem::path ExecutableFolder() { return ExecutablePath().parent_path(); }
std::filesystem::path (*findProgramFolder)() = ExecutableFolder;
bool firstStart = false;

void SetStartValues() {
    theGame = Game{};
    // No cell is under the pointer before it has moved over one.
    theView = BoardView{};

    SetDefaultOptions();
}

bool OwnsPlayerFolder() { return ownsPlayerFolder; }

std::optional<StartupFailure> RunStartup() {
    SetStartValues();

    // From the program's own path, so the folder a desktop entry starts it
    // in does not matter.
    if (!FindGameFolders(findProgramFolder())) {
        // In English: the language files are in the folder that was not found.
        return StartupFailure{"Kalventis cannot start: the folder of the program could not be found."};
    }

    const ReadOutcome settingsRead = LoadSettings();
    const ReadOutcome extrasRead = LoadExtraOptions();
    TakeLargeTileSizes();
    noGuessLevels = ExtraFlag(EXTRA_NO_GUESS_LEVELS);
    firstStart = settingsRead == ReadOutcome::Missing;
    if (SetLanguage(language) == TextsLoaded::None) return StartupFailure{NoTextsNotice(), 1, true};
    // One copy per player folder: a second one ends before it writes
    // anything. The system drops the lock with the process, however it ends.
    // A lock file that cannot be used would let a second copy in unseen, so
    // the game does not run on those files at all. Without any lock file
    // and no way to make one, no copy can write there anyway.
    const std::filesystem::path lockPath = PlayerFolder() / "kalventis.lock";
    switch (LockFileExclusively(lockPath, playerFolderLock)) {
        case LockOutcome::Locked:
        case LockOutcome::Unavailable: break;
        case LockOutcome::HeldByOther: return StartupFailure{GetText(TEXT_ALREADY_RUNNING), 0, false, true};
        case LockOutcome::Unusable: return StartupFailure{TextWithPath(TEXT_LOCK_UNUSABLE, lockPath)};
    }
    ownsPlayerFolder = true;
    // What saves of killed copies left behind.
    RemoveLeftoverTemporaries(PlayerFolder());
    RemoveLeftoverTemporaries(PlayerFolder() / "config");
    if (settingsRead == ReadOutcome::Unreadable) {
        gameHooks.showTextMessage(TextWithPath(TEXT_UNREADABLE_FILE, SettingsPath()));
    }
    if (extrasRead == ReadOutcome::Unreadable) {
        gameHooks.showTextMessage(TextWithPath(TEXT_UNREADABLE_FILE, ExtraOptionsPath()));
    }
    if (!ReadTutorialSteps()) return StartupFailure{GetText(TEXT_NO_STEP_TABLE)};
    LoadHighScores();
    LoadStatistics();
    return std::nullopt;
}
