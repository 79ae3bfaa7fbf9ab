// Connects the process's network manager to a test server on loopback: the start of every test
// that talks to the server through the real client.
#pragma once

namespace testserver {

class TestServer;

// Points the manager at the server, connects, and waits (bounded) until the connection is up
// and the server has accepted it; false when either wait runs out.
bool connectNetManager(TestServer& server);

// The network's part of a test's frame: a frame runs in a few microseconds of driven time, so
// after a request goes out it waits for the server (up to 20 ms a frame, for at most a second
// of frames, ending a few frames after the first answer arrives), while a reply is awaited and
// while the last request written has had no answer; otherwise it only polls. A request nobody awaits then still gets its reply and notices before
// a script's wait in game time runs out, however loaded the machine is.
class NetworkPump {
public:
    void operator()();

private:
    int m_sequence = -1;
    int m_left = 0;
};

}  // namespace testserver
