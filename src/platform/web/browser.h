#pragma once
// The page's side of the backend, written in JavaScript (browser.js) and
// linked into the program: the canvas, the key, mouse and touch events, the
// timers, the storage and the message line beside the canvas.

#include <cstdint>

extern "C" {

// Starts taking the page's key events and the canvas's mouse and touch
// events; the test seam's flags start over.
void tavik_web_start();
// Puts `count` rectangles (left, top, right, bottom: four numbers each) of a
// picture of RGBA pixels on the canvas, resizing its backing store to the
// picture (640 x 480 graphics, 640 x 400 text); a canvas resized is blank,
// and takes the whole picture.
void tavik_web_present(const uint8_t* rgba, int width, int height, const int32_t* rects, int count,
                       int text_mode);
// Puts `count` rectangles of the view's pixels (RGBA, the frame the page
// measured, in device pixels) on the view the player sees.
void tavik_web_present_view(const uint8_t* rgba, int width, int height, const int32_t* rects,
                            int count);
// Suspends the program until a key comes, or until `milliseconds` have
// passed when that is not negative. A click wakes only a sleep with no end:
// a pause lets its time pass whatever is clicked. The tab is idle meanwhile.
// Returns 1 when the page has stopped the program (another puzzle, a new
// start), which must then unwind and return from main; else 0.
int tavik_web_sleep(int milliseconds);
// The program has ended through its closing screen.
void tavik_web_finished();
// main has begun (1) or is about to return (0): the page waits for the
// second before it lets a stopped program's instance go.
void tavik_web_running(int running);

// The storage calls return a StorageStatus code
// (platform/web/storage/storage_status.h). A read hands over bytes
// allocated with malloc.
int tavik_web_storage_read(const char* name, char** bytes, int* size);
// Replaces the entry whole; on failure the old one stays as it was.
int tavik_web_storage_replace(const char* name, const char* bytes, int size);

// The journal: the keys and clicks of the game in progress, as replay
// tokens, kept in the page's storage so that the next load plays them again.
// Begins the journal of a game of `puzzle` (the puzzle's save name): hands
// over the tokens the stored one holds, joined by blanks and allocated with
// malloc, when it was kept for that puzzle, and returns their length; else
// drops it and returns 0. The tokens are the test seam's keys from now on.
int tavik_web_journal_begin(const char* puzzle, char** tokens);
// One more key or click of the game in progress.
void tavik_web_journal_add(const char* token);
// The game has ended: no journal is kept.
void tavik_web_journal_end();

// The puzzle file the page opens, allocated with malloc, and its size; -1
// for none (the built-in puzzle).
int tavik_web_puzzle_file(char** bytes);
// The puzzle played: its save's name, and why the page's file, when it
// handed one over, was not read ("" when it was).
void tavik_web_puzzle_opened(const char* save_name, const char* error);
// What the game says about the board ("Solved", or "" for nothing), for the
// page's status line.
void tavik_web_status(const char* status);

// What the screen in front of the player is (a ScreenSummary::Kind as a
// number) and shows: in play the current cell and both clues, elsewhere the
// screen's words.
void tavik_web_screen(int kind, int row, int column, const char* letter, int across_number,
                      const char* across, int down_number, const char* down, const char* text);

// One line in the page's message line.
void tavik_web_report(const char* line);
}
