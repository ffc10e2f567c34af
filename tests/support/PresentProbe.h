// Every frame the game presents while a probe lives, the pieces of a wipe
// and the steps of a fade included, kept as a coarse grid of its pixels:
// what a player sees between two ordinary frames, for the tests of screen
// changes and box closes.
#pragma once
#include <functional>
#include <vector>

#include "platform/win32/Win32Types.h"

class CPresentProbe {
public:
    static constexpr int kStep = 8;  // pixels between two samples, both ways
    using Frame = std::vector<DWORD>;

    // With keep false the frames only go to the call of OnEachFrame.
    explicit CPresentProbe(bool keep = true);
    ~CPresentProbe();
    CPresentProbe(const CPresentProbe&) = delete;
    CPresentProbe& operator=(const CPresentProbe&) = delete;

    const std::vector<Frame>& Frames() const { return m_Frames; }
    // The last frame presented; empty before the first.
    Frame Last() const { return m_Frames.empty() ? Frame() : m_Frames.back(); }
    void Clear() { m_Frames.clear(); }
    // Called with each frame as it is presented (e.g. to save a shot mid-wipe).
    void OnEachFrame(std::function<void(const Frame&)> call) { m_OnFrame = std::move(call); }

    // Of the samples inside area where from and to clearly differ, the share
    // at which frame shows to; -1 when from and to do not differ there.
    static double ShareShown(const Frame& frame, const Frame& from, const Frame& to, const RECT& area);
    // The share of all samples at which frame clearly differs from from.
    static double ShareChanged(const Frame& frame, const Frame& from);

private:
    bool m_bKeep;
    std::vector<Frame> m_Frames;
    std::function<void(const Frame&)> m_OnFrame;
};
