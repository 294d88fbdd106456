#include "hid/commandline.h"

#include "hid/hidchannel.h"

// A task that started on the channel may still be waiting inside it: it is deleted once control is back
// in the event loop, and its tasks check that it is still there after every wait.
CommandLine::~CommandLine() {
    if (channel)
        channel->deleteLater();
}

void CommandLine::replaceChannel(HidChannel* next) {
    if (channel)
        channel->deleteLater();
    channel = next;
}
