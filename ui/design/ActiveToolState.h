// The interactive tool of the design workspace: 0 none, 1 a drawing or measuring tool, 2 the
// pen. The design canvas picks its cursor by it. UI thread only.
#pragma once

int& ActiveToolState();
