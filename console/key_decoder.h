#pragma once
// Turns the bytes a terminal sends for keys into DOS key texts: one byte for
// an ordinary key, 0 and the scan code for an extended one. A pure state
// machine: it is fed bytes and told when the escape timeout has passed; it
// never reads the terminal or a clock itself.
//
// Understood: the cursor, editing and function keys of xterm (and of the
// terminals that send as it does: VTE's, kitty, alacritty, mlterm),
// tmux/screen, the Linux console, rxvt and st, with xterm's modifier
// parameter (CSI 1;5D, CSI 3;5~, the bare CSI 5D and CSI >1;5D forms),
// rxvt's modified finals ($ Shift, ^ Ctrl, @ Ctrl+Shift), the Linux console's
// CSI [ A..E, st's editing functions outside keypad application mode
// (CSI P Delete, CSI 4 h Insert, CSI J Ctrl-End, ...), the SCO-style
// consoles' CSI L Insert (st's Ctrl-Insert, which gives way), the SS3 forms,
// and the keypad's keys in application mode (SS3 M Enter, SS3 p..y the
// digits); ESC x as Alt+x; UTF-8 characters, or those of the terminal's
// single-byte charset, as their code page 437 byte.
//
// The program never switches the keypad into application mode: every form
// a terminal sends in either mode is read, and so nothing is left to undo
// when the program ends in a way that skips its clean-up.
//
// Decisions where the terminal gives no answer:
// - A lone ESC stays pending until timeout(), then it is Esc (27). ESC ESC is
//   Esc at once, and the second ESC starts anew.
// - ESC followed by a control byte other than Tab is Esc, then that key:
//   nothing typed quickly after Esc is lost.
// - A sequence that is not understood is dropped whole, and so is ESC with a
//   byte that has no Alt code; neither is ever typed as text. A control byte
//   or ESC inside a sequence ends it and is decoded as a key of its own.
// - Sequences that are no keys at all are dropped whole as well: X10 mouse
//   reports (CSI M and three bytes; CSI M alone until the timeout is st's
//   Ctrl-Del), SGR mouse reports and other replies
//   with a private marker, the strings of OSC (ESC ]), DCS (ESC P), PM
//   (ESC ^) and APC (ESC _) up to BEL or ESC \, and escape sequences with
//   intermediate bytes (ESC ( B). A control byte other than BEL ends a
//   string too and is a key of its own, so Enter and Ctrl-C always count.
//   ESC P alone is Alt-P after the timeout, as ESC O is Alt-O; ESC - stays
//   Alt-minus, and ESC X stays Alt-X (no terminal sends SOS as input).
// - Bracketed-paste markers (CSI 200~, CSI 201~) are unknown keys and go;
//   the text between them is typed.
// - A line feed is Enter (13): tmux and alacritty send the keypad's Enter
//   as one, and so do Ctrl-J and some terminals' Ctrl-Enter. DOS reads
//   Ctrl-Enter as 10, but the line editor has no use for that key, and the
//   byte cannot tell it from the keypad's Enter.
// - Bytes 0x80 to 0xFF that are not valid UTF-8 are dropped, and so are
//   characters without a code page 437 byte and those whose byte would read
//   as a control key (the glyphs of 1 to 31 and 127). In a terminal whose
//   charset is not UTF-8 a byte from 0xA0 up is the character it stands for
//   there (glyph_encoding::typed_cell), under the same rules, and 0x80 to
//   0x9F are dropped.

#include <deque>
#include <string>
#include <string_view>

#include "console/glyph_encoding.h"

namespace korvat {

class key_decoder {
public:
    key_decoder() = default;  // for a UTF-8 terminal
    // For a terminal of the encoding's charset.
    explicit key_decoder(const glyph_encoding& charset) : charset_(charset) {}

    // Decodes the bytes; complete keys join the queue in the order typed.
    void feed(std::string_view bytes);

    // No byte came within the escape timeout: what is pending is final.
    void timeout();

    // A sequence has begun and is not complete: the caller should call
    // timeout() when no further byte arrives in time.
    bool waiting() const { return state_ != state::ground; }

    bool has_key() const { return !keys_.empty(); }
    std::string next_key();  // the empty text when none is queued

    // Forgets the queue and any partial sequence.
    void reset();

private:
    enum class state { ground, escape, csi, csi_bracket, ss3, utf8, mouse, intermediate, string, string_escape };

    void take(unsigned char byte);
    void take_ground(unsigned char byte);
    void take_escape(unsigned char byte);
    void take_sequence(unsigned char byte);
    void take_utf8(unsigned char byte);
    void take_charset_byte(unsigned char byte);
    void take_ignored(unsigned char byte);
    void take_string(unsigned char byte);
    void end_empty_string();
    void start_utf8(unsigned char lead, bool after_escape);
    void finish_sequence(unsigned char final_byte);
    bool is_rxvt_shift_final(unsigned char byte) const;
    void emit(std::string key);
    void to_ground();

    glyph_encoding charset_;  // UTF-8 unless told otherwise
    state state_ = state::ground;
    std::string parameters_;   // of the CSI or SS3 sequence being read
    bool overlong_ = false;    // the parameters outgrew any known key
    char32_t code_point_ = 0;  // of the UTF-8 character being read
    int continuation_left_ = 0;
    int continuation_total_ = 0;
    bool drop_character_ = false;          // Alt with a non-ASCII character
    int mouse_bytes_left_ = 0;             // of an X10 mouse report
    unsigned char string_introducer_ = 0;  // ], P, ^ or _ of the string being read
    bool string_empty_ = true;             // nothing after the introducer yet: maybe Alt-P
    std::deque<std::string> keys_;
};

}  // namespace korvat
