// The game's accelerator table "TAVELORE": the keys of the menu commands
// (our window has no menu bar, so these keys are the way to them).
#pragma once

void RegisterGameAccelerators();
