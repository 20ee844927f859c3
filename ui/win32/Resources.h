// Resource ids shared by the windows and the program's resource script.
#pragma once

// The program's icon, in every size the .ico holds.
#define QUORVANE_ICON 1
