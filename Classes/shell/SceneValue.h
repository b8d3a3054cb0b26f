#pragma once

// The scenes the loader can build, by number, each with the big images it preloads.
enum SCENE_VALUE {
    SCENE_PRACTICE = 1,
    SCENE_TROJAN = 2,
    SCENE_BUMPERCAR = 3,
    SCENE_SEESAW = 4,
    SCENE_TEST = 5,
    SCENE_STORE = 6,
    SCENE_FOLLOWREAD_MENU = 7,
    SCENE_TAKEPHOTO = 8,
    SCENE_BALLOON = 9,
    SCENE_BUYTICKET = 10,
    SCENE_MAIN = 11,
    SCENE_FLASHCARD = 12,
    SCENE_UNIT = 13,
    SCENE_BOY_GIRL_BG = 14,
    SCENE_REWARD = 15,
};
