// The floor of the start-up bench: a program that does nothing, linked to the shared libraries
// the client loads, so that starting it costs what loading them costs.
int main() { return 0; }
