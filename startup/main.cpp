// Kavrel: the program. It takes no command-line arguments of its own.
int main() {
  return 0;
}
