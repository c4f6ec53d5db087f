// Returns zero and nothing else, with no includes or other dependencies.
int rules() {
    return 0;
}
