// Shared by the files of the browser backend only. The page's side lives in
// web_page.js: every kv_ function below is one of its functions, called
// directly from the program (Emscripten's JavaScript library).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

extern "C" {
// ---- the page and its events
void kv_start_page();
// Waits until an event arrives or timeoutMs has passed (negative: no
// limit); the program's stack sleeps meanwhile (Asyncify) and the browser
// runs. The only call of the backend that yields to the browser.
void kv_wait_for_event(int timeoutMs);
// Takes the oldest waiting event into fields[0..4] (kind, then its values);
// 0 when none waits.
int kv_take_event(int32_t* fields);
void kv_post_event(int kind, int first, int second);
double kv_now_ms();
void kv_metrics(int32_t* fields);  // screen width, height, menu bar height, ratio * 1000
void kv_set_canvas_size(int32_t width, int32_t height);
void kv_put_image(const uint8_t* rgba, int32_t width, int32_t height, int32_t left, int32_t top, int32_t columns,
                  int32_t rows);
void kv_frame_shown();
void kv_window_rect(int32_t* fields);  // left, top, right, bottom in page pixels
void kv_draw_text(uint32_t* pixels, int32_t stride, int32_t width, int32_t height, int32_t x, int32_t y,
                  const char* text, double ratio);
void kv_stop_page(const char* message);
void kv_download(const char* path, const char* name);
int kv_page_text_length(int what, int handle, int id);
void kv_page_text(int what, int handle, int id, char* out, int size);

// ---- the menu bar, entry by entry in tree order: parent is the entry
// whose menu holds it (-1: the bar), kind a MenuPlaceKind
void kv_menu_begin();
void kv_menu_add(int entry, int parent, int kind, const char* caption, int commandId, int checkable,
                 const char* shortcut);
void kv_menu_end();
void kv_menu_set_caption(int index, const char* caption);
void kv_menu_set_checked(int index, int checked);

// ---- dialogs and boxes
void kv_dialog_open(int handle, const char* title, int width, int height, int frame, int modal);
void kv_dialog_add(int handle, int id, int kind, int x, int y, int width, int height, const char* text);
void kv_dialog_show(int handle);
void kv_dialog_close(int handle);
void kv_dialog_set_title(int handle, const char* title);
void kv_dialog_set_text(int handle, int id, const char* text);
void kv_dialog_enable(int handle, int id, int enabled);
int kv_dialog_checked(int handle, int id);
void kv_dialog_set_checked(int handle, int id, int checked);
void kv_dialog_focus(int handle, int id);
void kv_dialog_move(int handle, int x, int y);
void kv_dialog_limit(int handle, int id, int maxCharacters);
// A box sized to its text with one or two buttons (first: id 1, second:
// id 2); kind 1 adds a name field, kind 2 a file chooser.
void kv_box_open(int handle, int kind, const char* title, const char* text, const char* first, const char* second,
                 const char* value);
// A table dialog (platform.h's TableDialog): headings and buttons joined
// by tabs, rows by line ends and their cells by tabs; button i ends it
// with id TABLE_BUTTON_ID + i.
void kv_table_open(int handle, const char* title, const char* text, const char* headings, const char* rows,
                   const char* note, const char* buttons, int defaultButton);
}

constexpr int TABLE_BUTTON_ID = 100;

// What the page's texts are read with: kv_page_text's first argument.
enum class PageText { DialogItem = 0, ChosenFile = 1, BoxValue = 2 };
std::string ReadPageText(PageText what, int handle, int id);

// The kinds of event the page queues, in kv_take_event's first field
// (web_page.js pushes these numbers).
enum class PageEventKind {
    None = 0,
    ButtonDown,     // button, x, y
    ButtonUp,       // button, x, y
    PointerMove,    // x, y
    Key,            // the browser's key code, then shift, ctrl, alt
    Character,      // code point
    Command,        // command id
    DialogCommand,  // dialog, control id
    PageResized,
    CloseRequest,
    Wake,               // nothing to handle: a loop looks at its state again
    Minimised,          // the page was hidden (another tab, a minimised browser)
    PostedCall,         // a function of the program's, to call
    Wheel,              // down, right (1/120 of a notch), then shift, ctrl, alt as bits
    DialogTextChanged,  // dialog, control id
};

// Runs one event, or waits for the next one first (at most timeoutMs;
// negative: until it comes), painting what changed before it waits. The
// loops of the program and of every modal dialog are made of this.
void DispatchNextEvent(int timeoutMs = -1);
// True once QuitMessageLoop was called: every loop ends.
bool QuitRequested();
// Runs modal loops until the dialog with this handle has ended; returns its
// result (DIALOG_CANCEL when the program ends first).
int RunModalLoop(DialogHandle handle);
// Handles a dialog's event: its procedure, or the end of a box.
void DialogCommandArrived(DialogHandle handle, int controlId);
// An edit box's text changed (the player typed or pasted).
void DialogTextChanged(DialogHandle handle, int controlId);
// The toolkit's own words in the chosen language.
struct ToolkitWords {
    const char* ok;
    const char* cancel;
    const char* yes;
    const char* no;
    const char* save;
    const char* saveTitle;
    const char* openTitle;
    const char* fileName;
    const char* gameSaved;
};
const ToolkitWords& Words();
// A save chosen in the browser, written by the game to a folder of the
// page's, is handed to the browser as a download once the command that
// chose it has run: call after each event of the outermost loop.
void OfferWrittenDownloads();
