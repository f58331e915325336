// The name of every entry of the language files the code reads: the one
// place that says which TextId means what. Entries are in file order; the
// comment above each entry in data/texts/ says the same in words.
#pragma once

#include <cstdint>

using TextId = int32_t;
constexpr TextId NO_TEXT = -1;

constexpr TextId TEXT_PROGRAM_NAME = 0;  // window and message box titles
// The menu captions (the menu rows in shell/menu_tree.cpp name them).
constexpr TextId TEXT_MENU_GAME = 1;
constexpr TextId TEXT_MENU_OPTIONS = 2;
constexpr TextId TEXT_MENU_HELP = 3;
constexpr TextId TEXT_MENU_COORDINATES = 4;
constexpr TextId TEXT_MENU_START_TUTORIAL = 5;
constexpr TextId TEXT_MENU_BASIC_TUTORIAL = 6;
constexpr TextId TEXT_MENU_ADVANCED_TUTORIAL = 7;
constexpr TextId TEXT_MENU_TIPS_FOR_PROS = 8;
constexpr TextId TEXT_MENU_START_LEVEL = 9;
constexpr TextId TEXT_MENU_2D_EASY = 10;
constexpr TextId TEXT_MENU_2D_NORMAL = 11;
constexpr TextId TEXT_MENU_2D_HARD = 12;
constexpr TextId TEXT_MENU_3D_EASY = 13;
constexpr TextId TEXT_MENU_3D_NORMAL = 14;
constexpr TextId TEXT_MENU_3D_HARD = 15;
constexpr TextId TEXT_MENU_4D_EASY = 16;
constexpr TextId TEXT_MENU_4D_NORMAL = 17;
constexpr TextId TEXT_MENU_4D_HARD = 18;
constexpr TextId TEXT_MENU_5D_EASY = 19;
constexpr TextId TEXT_MENU_5D_NORMAL = 20;
constexpr TextId TEXT_MENU_5D_HARD = 21;
constexpr TextId TEXT_MENU_6D_EASY = 22;
constexpr TextId TEXT_MENU_6D_NORMAL = 23;
constexpr TextId TEXT_MENU_6D_HARD = 24;
constexpr TextId TEXT_MENU_HALL_OF_FAME = 25;
constexpr TextId TEXT_MENU_RESTART_LEVEL = 26;
constexpr TextId TEXT_MENU_SAVE_GAME = 27;
constexpr TextId TEXT_MENU_LOAD_GAME = 28;
constexpr TextId TEXT_MENU_CUSTOM_LEVEL = 29;
constexpr TextId TEXT_MENU_EXPERIMENTAL = 30;
constexpr TextId TEXT_MENU_ROAD = 31;
constexpr TextId TEXT_MENU_TUBE = 32;
constexpr TextId TEXT_MENU_MOVIE = 33;
constexpr TextId TEXT_MENU_FLASH_ANIMATION = 34;
constexpr TextId TEXT_MENU_SKYSCRAPER = 35;
constexpr TextId TEXT_MENU_7D = 36;
constexpr TextId TEXT_MENU_8D = 37;
constexpr TextId TEXT_MENU_9D = 38;
constexpr TextId TEXT_MENU_10D = 39;
constexpr TextId TEXT_MENU_EXIT = 40;
constexpr TextId TEXT_MENU_HIGHLIGHT_POSSIBLE_BOMBS = 41;
constexpr TextId TEXT_MENU_SHOW_FRAMES = 42;
constexpr TextId TEXT_MENU_FRAMES_2D = 43;
constexpr TextId TEXT_MENU_FRAMES_4D = 44;
constexpr TextId TEXT_MENU_FRAMES_6D = 45;
constexpr TextId TEXT_MENU_FRAMES_8D = 46;
constexpr TextId TEXT_MENU_GRAPHICAL_STYLE = 47;
constexpr TextId TEXT_MENU_HANDWRITING = 48;
constexpr TextId TEXT_MENU_LIGHT_GREY = 49;
constexpr TextId TEXT_MENU_DARK_GREY = 50;
constexpr TextId TEXT_MENU_WHITE_CELLS = 51;
constexpr TextId TEXT_MENU_FLASH = 52;
constexpr TextId TEXT_MENU_GREYSCALE = 53;
constexpr TextId TEXT_MENU_GEOGRAPHICAL = 54;
constexpr TextId TEXT_MENU_TILE_SIZE = 55;
constexpr TextId TEXT_MENU_TILE_32 = 56;
constexpr TextId TEXT_MENU_TILE_24 = 57;
constexpr TextId TEXT_MENU_TILE_16 = 58;
constexpr TextId TEXT_MENU_TILE_12 = 59;
constexpr TextId TEXT_MENU_TILE_8 = 60;
constexpr TextId TEXT_MENU_TILE_6 = 61;
constexpr TextId TEXT_MENU_TILE_4 = 62;
constexpr TextId TEXT_MENU_LANGUAGE = 63;
constexpr TextId TEXT_MENU_ABOUT = 64;

// The coordinate item and the status line.
constexpr TextId TEXT_BOMBS_WORD = 65;
constexpr TextId TEXT_CLOSED_AROUND = 66;
constexpr TextId TEXT_FLAGGED_AROUND = 67;
constexpr TextId TEXT_STATUS_TOTAL = 68;
constexpr TextId TEXT_STATUS_FLAGGED = 69;
constexpr TextId TEXT_STATUS_EXPLODED = 70;

// Level creation.
constexpr TextId TEXT_PROGRESS = 71;  // two %d: bombs, attempt
constexpr TextId TEXT_RANGE_MISSED = 72;

// Files.
constexpr TextId TEXT_SAVE_FAILED = 73;
constexpr TextId TEXT_LOAD_FAILED = 74;
constexpr TextId TEXT_NO_STEP_TABLE = 75;

// The tutorial's general refusal, shown in its window's feedback line.
constexpr TextId TEXT_NOT_THIS_TASK = 76;

// The custom level dialog and its refusals.
constexpr TextId TEXT_CUSTOM_TITLE = 77;
constexpr TextId TEXT_CUSTOM_START = 78;
constexpr TextId TEXT_CUSTOM_DIMENSIONS = 79;
constexpr TextId TEXT_CUSTOM_BOMBS = 80;
constexpr TextId TEXT_CUSTOM_DIMENSION_ROW = 81;  // one %d: the dimension's number
constexpr TextId TEXT_CUSTOM_FIELD_SIZE = 82;
constexpr TextId TEXT_CUSTOM_RESTRICT = 83;
constexpr TextId TEXT_CUSTOM_MINIMUM = 84;
constexpr TextId TEXT_CUSTOM_MAXIMUM = 85;
constexpr TextId TEXT_TOO_MANY_CELLS = 86;  // one %d: the limit
constexpr TextId TEXT_TOO_MANY_BOMBS = 87;
constexpr TextId TEXT_SIZE_TOO_SMALL = 88;  // one %d: the minimum

// The end of a game and the Hall of Fame.
constexpr TextId TEXT_RESULT = 89;  // three %d: unexploded, bomb count, percent
constexpr TextId TEXT_TIME = 90;
constexpr TextId TEXT_GAME_OVER = 91;
constexpr TextId TEXT_EXPLODED_NO_ENTRY = 92;
constexpr TextId TEXT_NOT_GOOD_ENOUGH = 93;
constexpr TextId TEXT_NAME_PROMPT = 94;
constexpr TextId TEXT_HALL_OF_FAME = 95;
// 96 ... 110: the names of the fifteen preset levels, in level order.
constexpr TextId TEXT_FIRST_LEVEL_NAME = 96;

// The first launch.
constexpr TextId TEXT_TUTORIAL_QUESTION_TITLE = 112;
constexpr TextId TEXT_TUTORIAL_QUESTION = 113;

// 114 ... 219: the tutorial's block. First the step texts, one per step in
// step order (114 ... 193), then the feedback lines of its window, the
// window's answer button, and the help page.
constexpr TextId FIRST_TUTORIAL_TEXT = 114;
constexpr TextId TEXT_FEEDBACK_NEEDS_CHORD = 194;
constexpr TextId TEXT_FEEDBACK_FLAGS_DO_NOT_MATCH = 195;
constexpr TextId TEXT_FEEDBACK_BOMB = 196;
constexpr TextId TEXT_FEEDBACK_OTHER_BUTTON = 197;
constexpr TextId TEXT_FEEDBACK_DONE = 198;
constexpr TextId TEXT_FEEDBACK_CHORD_TRIED = 199;
constexpr TextId TEXT_FEEDBACK_SOLVED = 200;
constexpr TextId TEXT_ANSWER_BOMBS = 201;
constexpr TextId TEXT_ANSWER_SAFE = 202;
constexpr TextId TEXT_SHOW_ANSWER = 203;
constexpr TextId TEXT_HOW_TO_PLAY = 204;  // the menu item and the help page's title
// 205 ... 219: the paragraphs of the help page.
constexpr TextId FIRST_HELP_TEXT = 205;
constexpr TextId LAST_HELP_TEXT = 219;

// The player's files and the one running copy.
constexpr TextId TEXT_UNREADABLE_FILE = 220;       // the file's path follows
constexpr TextId TEXT_BAD_HIGH_SCORE_LINES = 221;  // the kept copy's path follows
constexpr TextId TEXT_ALREADY_RUNNING = 222;

// The file dialogs and the About box.
constexpr TextId TEXT_FILE_FILTER = 223;  // the filter's name; the pattern follows it
constexpr TextId TEXT_ABOUT_TITLE = 224;
constexpr TextId TEXT_ABOUT_DESCRIPTION = 225;
constexpr TextId TEXT_ABOUT_THANKS = 226;

// Levels that cannot be made, and a Hall of Fame that cannot be written.
constexpr TextId TEXT_LEVEL_BAD_SHAPE = 227;
constexpr TextId TEXT_LEVEL_ALL_BOMBS = 228;
constexpr TextId TEXT_LEVEL_NO_BOMBS = 229;
constexpr TextId TEXT_LEVEL_GAVE_UP = 230;
constexpr TextId TEXT_HIGH_SCORES_NOT_SAVED = 231;

// The tutorial window: more feedback lines, its end buttons and its progress.
constexpr TextId TEXT_FEEDBACK_NOT_PROVED = 232;
constexpr TextId TEXT_FEEDBACK_WRONG_FLAG_CHORD = 233;
constexpr TextId TEXT_FEEDBACK_SHARED_PAIR = 234;
constexpr TextId TEXT_ANSWER_TASKS = 235;
constexpr TextId TEXT_NEXT_COURSE = 236;
constexpr TextId TEXT_CLOSE_TUTORIAL = 237;
constexpr TextId TEXT_STEP_OF = 238;  // two %d: the step in its course, the course's steps
constexpr TextId TEXT_FEEDBACK_COUNT_AGAIN = 239;

// Why a file was not written or not read, and the lock of one copy.
constexpr TextId TEXT_DISK_FULL = 240;              // the file's path follows
constexpr TextId TEXT_FOLDER_TAKES_NO_FILES = 241;  // the folder's path follows
constexpr TextId TEXT_OWNER_NOT_KEPT = 242;         // the file's path follows
constexpr TextId TEXT_WRITE_FAILED = 243;           // the file's path follows
constexpr TextId TEXT_DAMAGED_GAME = 244;           // the file's path follows
constexpr TextId TEXT_KEPT_AS = 245;                // the kept copy's path follows
constexpr TextId TEXT_DAMAGED_NOT_KEPT = 246;       // the file's path follows
constexpr TextId TEXT_LOCK_UNUSABLE = 247;          // the lock file's path follows

// Keyboard play and pause.
constexpr TextId TEXT_PAUSED = 248;
constexpr TextId TEXT_MENU_PAUSE = 260;
// 261 is not used any more: its line in the text files keeps the numbers after it.

// A fair Hall of Fame, the hint, levels without guesses and statistics.
constexpr TextId TEXT_NO_ENTRY_REWOUND = 249;
constexpr TextId TEXT_NO_ENTRY_HINTED = 250;
constexpr TextId TEXT_HINT_ITEM = 251;
constexpr TextId TEXT_HINT_WRONG_FLAG = 252;
constexpr TextId TEXT_HINT_SAFE = 253;
constexpr TextId TEXT_HINT_BOMB = 254;
constexpr TextId TEXT_HINT_GUESS = 255;
constexpr TextId TEXT_HINT_GUESS_ESTIMATE = 256;
constexpr TextId TEXT_HINT_USES_COUNT = 257;
constexpr TextId TEXT_HINT_NUMBERS_DISAGREE = 258;
constexpr TextId TEXT_HINT_NOTHING_LEFT = 259;

// Statistics.
constexpr TextId TEXT_BAD_STATISTICS_LINES = 262;
constexpr TextId TEXT_STATISTICS_NOT_SAVED = 263;
constexpr TextId TEXT_MENU_STATISTICS = 264;
constexpr TextId TEXT_STATISTICS_TITLE = 265;
constexpr TextId TEXT_STATISTICS_LEVEL = 266;
constexpr TextId TEXT_STATISTICS_PLAYED = 267;
constexpr TextId TEXT_STATISTICS_WON = 268;
constexpr TextId TEXT_STATISTICS_WIN_RATE = 269;
constexpr TextId TEXT_STATISTICS_STREAK = 270;
constexpr TextId TEXT_STATISTICS_BEST_STREAK = 271;
constexpr TextId TEXT_STATISTICS_BEST_TIME = 272;
constexpr TextId TEXT_STATISTICS_MEAN_TIME = 273;
constexpr TextId TEXT_STATISTICS_OTHER_LEVELS = 274;
constexpr TextId TEXT_STATISTICS_NO_GUESS_ROW = 275;
constexpr TextId TEXT_STATISTICS_NOTE = 276;
constexpr TextId TEXT_STATISTICS_RESET = 277;
constexpr TextId TEXT_STATISTICS_CLOSE = 278;
constexpr TextId TEXT_STATISTICS_RESET_QUESTION = 279;

// Reading big fields.
constexpr TextId TEXT_MENU_HIGHLIGHT_WHOLE_BOX = 280;
constexpr TextId TEXT_HELP_READING_BIG_FIELDS = 281;  // a paragraph of the help page after the others
constexpr TextId TEXT_MENU_NO_GUESS_LEVELS = 282;
constexpr TextId TEXT_NO_GUESS_GAVE_UP = 283;
constexpr TextId TEXT_HALL_OF_FAME_NO_GUESS = 284;
constexpr TextId TEXT_MENU_NEIGHBOURHOOD_LENS = 285;

// Large tiles and fitting the board to the screen.
constexpr TextId TEXT_MENU_TILE_64 = 286;
constexpr TextId TEXT_MENU_TILE_48 = 287;
constexpr TextId TEXT_MENU_FIT_TO_SCREEN = 288;

// The end of a game: the result's headline.
constexpr TextId TEXT_RESULT_WON = 289;
constexpr TextId TEXT_RESULT_WON_WITH_EXPLOSIONS = 290;

// The custom level dialog's live check.
constexpr TextId TEXT_AS_MANY_BOMBS_AS_CELLS = 291;
constexpr TextId TEXT_CUSTOM_NO_BOMBS = 292;
constexpr TextId TEXT_CUSTOM_DIMS_RANGE = 293;
constexpr TextId TEXT_CUSTOM_MIN_ABOVE_MAX = 294;
constexpr TextId TEXT_CUSTOM_BLANK_FIELD = 295;
constexpr TextId TEXT_CUSTOM_CELL_COUNT = 296;  // two %d: the cells, the limit

// A paragraph of the help page after the others: the menus' access keys.
constexpr TextId TEXT_HELP_MENU_KEYS = 297;

// One more than the last entry: the size of every language's table. A new
// entry goes above this line and moves it on by one.
constexpr int TEXT_COUNT = 298;
