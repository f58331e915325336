// The number of every command the main window answers: the menu items
// send them, the level tables name their levels by them. The numbers are
// the menu resource's, and stay.
#pragma once

using CommandId = int;

constexpr CommandId CMD_RESTART_LEVEL = 40001;
// Preset levels: 2D 40003 ... 40005, 3D 40007 ..., 6D 40019 ... 40021.
constexpr CommandId CMD_LEVEL_2D_EASY = 40003;
constexpr CommandId CMD_LEVEL_2D_NORMAL = 40004;
constexpr CommandId CMD_LEVEL_2D_HARD = 40005;
constexpr CommandId CMD_LEVEL_3D_EASY = 40007;
constexpr CommandId CMD_LEVEL_3D_NORMAL = 40008;
constexpr CommandId CMD_LEVEL_3D_HARD = 40009;
constexpr CommandId CMD_LEVEL_4D_EASY = 40011;
constexpr CommandId CMD_LEVEL_4D_NORMAL = 40012;
constexpr CommandId CMD_LEVEL_4D_HARD = 40013;
constexpr CommandId CMD_LEVEL_5D_EASY = 40015;
constexpr CommandId CMD_LEVEL_5D_NORMAL = 40016;
constexpr CommandId CMD_LEVEL_5D_HARD = 40017;
constexpr CommandId CMD_LEVEL_6D_EASY = 40019;
constexpr CommandId CMD_LEVEL_6D_NORMAL = 40020;
constexpr CommandId CMD_LEVEL_6D_HARD = 40021;
constexpr CommandId CMD_EXIT = 40023;
constexpr CommandId CMD_ABOUT = 40024;
constexpr CommandId CMD_HIGHLIGHT_POSSIBLE_BOMBS = 40026;
constexpr CommandId CMD_FRAMES_2D = 40051;
constexpr CommandId CMD_FRAMES_4D = 40052;
constexpr CommandId CMD_FRAMES_6D = 40053;  // no menu item
constexpr CommandId CMD_FRAMES_8D = 40054;  // no menu item
constexpr CommandId CMD_LOAD_GAME = 40057;
constexpr CommandId CMD_SAVE_GAME = 40058;
constexpr CommandId CMD_TOGGLE_EDITOR = 40065;  // no menu item
constexpr CommandId CMD_BASIC_TUTORIAL = 40066;
constexpr CommandId CMD_ADVANCED_TUTORIAL = 40067;
constexpr CommandId CMD_TIPS_FOR_PROS = 40068;
constexpr CommandId CMD_HOW_TO_PLAY = 40069;
constexpr CommandId CMD_LANGUAGE_ENGLISH = 40070;
constexpr CommandId CMD_LANGUAGE_RUSSIAN = 40071;
constexpr CommandId CMD_LANGUAGE_GERMAN = 40072;
constexpr CommandId CMD_LANGUAGE_FRENCH = 40073;
constexpr CommandId CMD_COORDINATE = 40275;  // the information item on the bar
constexpr CommandId CMD_HALL_OF_FAME = 40276;
constexpr CommandId CMD_CUSTOM_LEVEL = 40284;
constexpr CommandId CMD_LEVEL_SKYSCRAPER = 40289;
constexpr CommandId CMD_LEVEL_TUBE = 40290;
constexpr CommandId CMD_LEVEL_ROAD = 40291;
constexpr CommandId CMD_LEVEL_MOVIE = 40292;
constexpr CommandId CMD_LEVEL_FLASH_ANIMATION = 40293;
constexpr CommandId CMD_LEVEL_7D = 40294;
constexpr CommandId CMD_LEVEL_8D = 40295;
constexpr CommandId CMD_LEVEL_9D = 40296;
constexpr CommandId CMD_LEVEL_10D = 40297;
// Tile sizes: 40299 is 32 pixels (choice 6), 40305 is 4 (choice 0); the
// larger sizes came later and have numbers of their own.
constexpr CommandId CMD_TILE_SIZE_32 = 40299;
constexpr CommandId CMD_TILE_SIZE_24 = 40300;
constexpr CommandId CMD_TILE_SIZE_16 = 40301;
constexpr CommandId CMD_TILE_SIZE_12 = 40302;
constexpr CommandId CMD_TILE_SIZE_8 = 40303;
constexpr CommandId CMD_TILE_SIZE_6 = 40304;
constexpr CommandId CMD_TILE_SIZE_4 = 40305;
// Styles: one command per row of the tile-style table (view/tile_table.h),
// in its order, from 40307 up to the hint's number.
constexpr CommandId CMD_STYLE_FIRST = 40307;
constexpr CommandId CMD_HINT = 40320;
constexpr CommandId CMD_STYLES_END = CMD_HINT;
constexpr CommandId CMD_PAUSE = 40330;
constexpr CommandId CMD_HIGHLIGHT_WHOLE_BOX = 40331;
constexpr CommandId CMD_STATISTICS = 40332;
constexpr CommandId CMD_NEIGHBOURHOOD_LENS = 40333;
constexpr CommandId CMD_NO_GUESS_LEVELS = 40340;
constexpr CommandId CMD_TILE_SIZE_64 = 40350;
constexpr CommandId CMD_TILE_SIZE_48 = 40351;
constexpr CommandId CMD_FIT_TO_SCREEN = 40352;
