// The smallest C++ program: it starts and ends. The headless benchmark holds a headless
// run of the game against it.

#include <iostream>

int main() {
    std::cout << "bare\n";
    return 0;
}
