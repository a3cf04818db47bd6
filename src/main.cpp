// Entry point: the system reads no command line; host-side settings come from the
// environment (see README).
int main() { return 0; }
