#pragma once
// Where the screen model is drawn while the program works without asking
// for a key: the terminal in the programs, nothing or a recorder in the
// tests. (Whenever the program reads a key, the key source draws first.)

namespace korvat {

class screen_output {
public:
    virtual ~screen_output() = default;

    // Draws the screen now, before long work begins.
    virtual void draw_now() = 0;

    // During long work: draws the screen when the last frame is old enough.
    // Cheap enough to call for every few lines.
    virtual void draw_if_due() = 0;
};

// For a console that is never drawn during work.
class no_screen_output : public screen_output {
public:
    void draw_now() override {}
    void draw_if_due() override {}
};

}  // namespace korvat
