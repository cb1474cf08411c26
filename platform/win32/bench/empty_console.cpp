// The floor of any start under Wine: a console program that ends at once, which bench/wine.sh
// times from its start until it has ended, to tell Wine's process start from a window's.
int main() {
    return 0;
}
