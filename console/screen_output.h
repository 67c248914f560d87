#pragma once
// Where frames of the screen model go: the terminal in the programs,
// nothing or a recorder in the tests. The output only sends what it is
// handed; the console decides when (console.h).

namespace korvat {

class screen_output {
public:
    virtual ~screen_output() = default;

    // Sends one frame: what changed in the screen model since the last
    // frame. Nothing reaches the terminal when nothing changed.
    virtual void draw() = 0;

    // True when a frame should go out even though keys wait: the last one
    // is old enough that the screen would look stuck, or the terminal has
    // to be drawn again whole. Cheap, but it may read the clock.
    virtual bool frame_due() const = 0;
};

// For a console that is never drawn.
class no_screen_output : public screen_output {
public:
    void draw() override {}
    bool frame_due() const override { return false; }
};

}  // namespace korvat
