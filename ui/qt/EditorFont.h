// The windows' layouts are fixed in twips and were drawn for a small,
// narrow interface font; with a wider one their captions would be cut off
// ("Caution", "Maximize"). The program makes such a font the application's
// default once at start; no window or control sets a font of its own.
#pragma once

void useEditorFont();
