// Connects the process's network manager to a test server on loopback: the start of every test
// that talks to the server through the real client.
#pragma once

namespace testserver {

class TestServer;

// Points the manager at the server, connects, and waits (bounded) until the connection is up
// and the server has accepted it; false when either wait runs out.
bool connectNetManager(TestServer& server);

}  // namespace testserver
