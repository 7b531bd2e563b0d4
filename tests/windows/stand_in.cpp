// Stands in for tavrelo.exe in the installer until the window exists: a program with the window's
// resources (icon, version, manifest) that ends at once, with the code the installer test checks.
int main()
{
    return 0;
}
