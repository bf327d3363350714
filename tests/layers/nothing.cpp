// The program that each folder's library is linked into whole (CMakeLists.txt); it runs nothing.
int main() {
    return 0;
}
