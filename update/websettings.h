#pragma once

#include <QString>

// Base address of the maker's web server: "WebBaseAddress" in the session
// file's "Global Settings" when present, else the address built in.
QString webBaseAddress();
// The web resources folder under that address (version notes, downloads).
QString webResourcesAddress();
