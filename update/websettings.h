#pragma once

#include <QString>

// Addresses of the maker, each a key of the session file's "Global Settings"
// when present, else the address built in.
// "WebBaseAddress": the base address of the maker's web server.
QString webBaseAddress();
// The web resources folder under that address (version notes, downloads).
QString webResourcesAddress();
// "FirmwarePageAddress": the maker's firmware download page.
QString firmwarePageAddress();
// "ContactAddress": the maker's contact e-mail address.
QString contactAddress();
