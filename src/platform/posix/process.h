#pragma once
// What a desktop entry point asks of the process on a POSIX system: the
// signals that ask the program to close, and whether standard output is a
// terminal.

namespace tavik {

// SIGINT, SIGTERM and SIGHUP as close requests, from construction to
// destruction: each signal that arrives is counted, and a wait it
// interrupts (a poll on the display's connection) ends early. One at a
// time; destruction puts the previous handlers back.
class CloseSignals {
  public:
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // How many signals came since the last call (or since construction).
    int take();
};

// Whether standard output is a terminal.
bool standard_output_is_terminal();

// Past a file-size limit a write then fails with EFBIG, as any failed write
// does, instead of the program being killed with a file half written.
void ignore_file_size_signal();

}  // namespace tavik
