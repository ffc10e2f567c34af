// The base of every screen and box: finds the state's folder in the archive,
// loads its own image sets, sounds and animations when the state starts and
// releases them when it ends, loads backgrounds, and presents each frame.
#pragma once
#include <string>

#include "libs/core/State.h"

class CRezDir;

// Bits of a state's p3.
enum EGameStateFlags : DWORD {
    GSF_KEEP_RESOURCES_UNLOADED = 0x1,  // load nothing from the folder at Init
    GSF_KEEP_RESOURCES_LOADED = 0x2,    // release nothing at Term (the next state shares them)
};

class CGameState : public CState {
public:
    ~CGameState() override;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override;
    void Reset() override;
    bool Update() override;

    // After a display-mode change, the image sets are made again.
    virtual bool RecreateImageSets();
    // After lost surfaces, the image sets are reloaded.
    virtual bool RestoreImageSets();
    // Redraws the whole screen into the display buffers without showing it
    // (the sprites are drawn by whoever shows it); the base draws nothing.
    virtual bool Redraw(bool fullRepaint);
    // Redraws and shows the screen at once; a box shows itself as it redraws.
    void ShowRedrawn();
    // After a box closed over the screen (and had it draw itself back):
    // shown, unless the box handed over to another that fades in from its
    // picture, so that the screen alone never shows between the two.
    void ShowAfterBox();

    const char* GetStateName() const;
    CRezDir* GetFolder() const { return m_pFolder; }
    const std::string& GetBackgroundName() const { return m_sBackground; }

    // Counts of what was loaded from the folder.
    int LoadImages();
    int LoadSounds();
    int LoadAnis();
    // The folder's "SCREENS\<name>" picture into the back (1) or work (2)
    // buffer, optionally presented at once.
    bool LoadBackground(const char* name, int page, bool present);

    // One frame: the sprites' logic, queued objects, then Repaint.
    static void Present();
    // Only draws: the sprites into the back buffer, present, background
    // restored. A window's paint runs no game logic.
    static void Repaint();
    // Ends a screen's redraw: the back buffer made the work buffer's
    // picture, then the queued display objects (the controls' faces) drawn.
    static void FinishRedraw();
    // A screen's entry: the frame's sprites and objects added to the screen
    // drawn in the back buffer, revealed by a wipe of ms, and the background
    // put back under the next frame.
    static void WipeIn(int ms);
    // "State = <name>, Fps = <rate>" and the text in small red letters at
    // the back buffer's top-left; false when nothing could be drawn.
    bool DrawDebugInfo(const char* text);
    // The debug line, while the debug keys are on and Shift is held.
    void DrawDebugLineWhenAsked();

private:
    CRezDir* FindSubFolder(const char* name) const;
    // Empties the object queue and deletes the sprites (a box only those
    // already flagged), before the state's image sets go.
    void DropBorrowers() const;

    CRezDir* m_pFolder = nullptr;
    std::string m_sBackground;
    bool m_bRecreating = false;
};
