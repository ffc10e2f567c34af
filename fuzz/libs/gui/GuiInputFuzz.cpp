// Drives a control list with arbitrary controls and mouse input: controls
// are added, removed and cleared between presses, drags and releases, and
// every step checks that the list stays within its 64 slots, that the
// focus and hover are held controls and that every slider's value stays
// within its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiMgr.h"
#include "libs/gui/ZubGuiSlider.h"

namespace {

// Turns the input bytes into a series of calls on one control list and aborts the process as soon
// as the list breaks a rule. CBytes hands the bytes out from front to back. The entry point reads
// five bytes a step, an operation and two coordinates, and the operation may take more.
// MakeControl builds the controls to add, and Check runs after every step. Past the end reads give
// 0, so a step begun on the last byte still completes.
class CBytes {
public:
    CBytes(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    bool Empty() const { return m_nPos >= m_nSize; }
    uint8_t Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    int Int16() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
    int Int32() { return static_cast<int32_t>(Byte() | (Byte() << 8) | (Byte() << 16) | (uint32_t(Byte()) << 24)); }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

bool IsHeld(CZubGuiMgr& gui, const CZubGuiControl* pControl)
{
    // GetNext takes no argument, so the list itself keeps the position of the walk. Finish one
    // walk before starting another: Check completes both of these look-ups before it goes through
    // the sliders.
    for (CZubGuiControl* c = gui.GetFirst(); c; c = gui.GetNext())
        if (c == pControl)
            return true;
    return false;
}

void Check(CZubGuiMgr& gui)
{
    if (gui.GetCount() < 0 || gui.GetCount() > CZubGuiMgr::kMaxControls)
        abort();
    if ((gui.GetFocus() && !IsHeld(gui, gui.GetFocus())) || (gui.GetHover() && !IsHeld(gui, gui.GetHover())))
        abort();
    for (CZubGuiControl* c = gui.GetFirst(); c; c = gui.GetNext())
        if (auto* slider = dynamic_cast<CZubGuiSlider*>(c))
            if (slider->GetValue() < slider->m_nMinimum || slider->GetValue() > slider->m_nMaximum)
                abort();
}

CZubGuiControl* MakeControl(CBytes& in)
{
    const uint32_t id = in.Byte();
    const int left = in.Int16(), top = in.Int16();
    const int right = left + in.Byte(), bottom = top + in.Byte();
    // The mask lets just these three flags through from the input.
    const uint32_t flags = in.Byte() & (GUI_DISABLED | GUI_LOCKED_ON | GUI_CAN_HOVER);
    switch (in.Byte() % 3) {
    case 0: {
        auto* button = new CZubGuiButton;
        button->Init(id, left, top, right, bottom, id, 0, flags);
        return button;
    }
    case 1: {
        auto* box = new CZubGuiCheckBox;
        box->Init(id, left, top, right, bottom, id, id + 1, 0, flags);
        return box;
    }
    default: {
        auto* slider = new CZubGuiSlider;
        const int startX = in.Int16(), startY = in.Int16(), endX = in.Int16(), endY = in.Int16();
        const int minimum = in.Int32(), maximum = in.Int32(), value = in.Int32();
        // The last two counts run from 1 to 32, never 0. A slider whose Init refuses the values is
        // deleted here, and the null result makes the caller add nothing.
        if (!slider->Init(id, left, top, right, bottom, 1, 2, 3, startX, startY, endX, endY, minimum, maximum, value,
                          1 + in.Byte() % 32, 1 + in.Byte() % 32, nullptr, 0, flags)) {
            delete slider;
            return nullptr;
        }
        return slider;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBytes in(data, size);
    CZubGuiMgr gui;
    gui.Init(nullptr, nullptr);
    while (!in.Empty()) {
        const uint8_t op = in.Byte();
        const int x = in.Int16(), y = in.Int16();
        switch (op % 9) {
        case 0:
        case 1:
            // A control the list refuses still belongs to this function, so it is deleted.
            if (CZubGuiControl* c = MakeControl(in))
                if (!gui.AddControl(c, true))
                    delete c;
            break;
        case 2: gui.OnMouseMove(0, x, y); break;
        case 3: gui.OnLButtonDown(1, x, y); break;
        case 4: gui.OnRButtonDown(2, x, y); break;
        case 5: gui.OnButtonUp(0, x, y); break;
        case 6: gui.RemoveControlById(in.Byte()); break;
        case 7: gui.Update(); gui.Draw(op & 0x80); break;
        default:
            // Operation 26 leaves 8 and has bit 0x10 set, so it clears the list; operation 8 also
            // leaves 8 but moves the origin.
            if (op & 0x10)
                gui.Clear();
            else
                gui.SetOrigin(x, y);
            break;
        }
        Check(gui);
    }
    return 0;
}
