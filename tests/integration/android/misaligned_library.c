/* A library that breaks both rules check_library.py enforces: besides the two natives it exports a
 * symbol of its own, and CMake links it with load segments aligned for 4 KB pages. */
int JNI_OnLoad(void* vm, void* reserved) {
    (void)vm;
    (void)reserved;
    return 0x00010006;
}

void Java_com_vantoro_Merrivale_MerrivaleEngine_pause(void) {}

int stray_engine_function(void) {
    return 1;
}
