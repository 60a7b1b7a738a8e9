#include "sim/xrunwatch.h"

#include <jack/jack.h>

XrunWatch::~XrunWatch()
{
    if (client_)
        jack_client_close(client_);
}

bool XrunWatch::open()
{
    client_ = jack_client_open("zt4q-sim-xruns", JackNoStartServer, nullptr);
    if (!client_)
        return false;
    // Notifications reach only an active client; it has no ports and takes no
    // part in the server's cycles.
    if (jack_set_xrun_callback(client_, &XrunWatch::reported, this) != 0
        || jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
        return false;
    }
    return true;
}

// Called on JACK's notification thread.
int XrunWatch::reported(void *watch)
{
    auto *self = static_cast<XrunWatch *>(watch);
    QMetaObject::invokeMethod(self, [self] { emit self->xrun(); }, Qt::QueuedConnection);
    return 0;
}
