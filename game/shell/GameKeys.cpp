/*
 * Registers the keys that stand for menu commands; the ids are plain numbers that must stay equal
 * to those in Commands.h, as 40007 on Ctrl+A is CMD_ABOUT.
 */
#include "game/shell/GameKeys.h"

#include "platform/win32/Accelerators.h"

void RegisterGameAccelerators()
{
    static const ACCEL kKeys[] = {
        {FVIRTKEY | FCONTROL, 'A', 40007},
        {FVIRTKEY | FCONTROL, 'E', 40020},
        {FVIRTKEY | FCONTROL, 'N', 43041},
        {FVIRTKEY | FCONTROL, 'O', 40014},
        {FVIRTKEY | FCONTROL, 'S', 43039},
        {FVIRTKEY | FCONTROL, 'V', 42104},
        {FVIRTKEY, VK_F1, 42060},
        {FVIRTKEY, VK_F5, 42059},
        {FVIRTKEY | FALT, VK_RETURN, 40009},
        {FVIRTKEY | FCONTROL, 'X', 40002},
    };
    RegisterAcceleratorTable("TAVELORE", kKeys, sizeof kKeys / sizeof kKeys[0]);
}
