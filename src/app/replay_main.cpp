// Placeholder until the replay driver lands.
int main() { return 0; }
