// The About box (command 40007): the game's version under the default header.
#pragma once

bool ShowAbout();
