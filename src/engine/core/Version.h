#pragma once

// The program's version as the build knows it: the project's version, followed by the
// commit when it was built from a checkout ("1.0.0 (commit 1a2b3c4d5e6f)").
const char* VersionText();
