// What the persistence tests share: a recorder in place of the message
// boxes, a fresh game folder per test, and a small hand-made field.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "field/hooks.h"
#include "tests/support/scoped_restore.h"

// Every text the hooks table was asked to show since RecordMessages, which
// puts the recorder in place of the message boxes (they are modal).
extern std::vector<std::string> shownMessages;
void RecordMessages();

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& text);
// The files of a folder, by name.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// A fresh empty game folder for each test, removed afterwards; the texts of
// the program stay loaded. The hooks are the shell's layout and the message
// recorder, and go back to what they were after the test.
class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder;
    ScopedRestore<GameHooks> restoreHooks{gameHooks};
};

// A 2-D field of the given sizes with bombs where bombs[i] is set, every
// count filled in and no cell open; counters as a new level has them.
void MakeField(int32_t width, int32_t height, const std::vector<bool>& bombs);

// Runs every test with the program's texts loaded from a scratch game
// folder, so messages carry their words.
int RunWithProgramTexts();
