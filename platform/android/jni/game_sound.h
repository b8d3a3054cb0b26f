#pragma once

// The game's sound on an Android host: one mixer at the host's rate, installed as the audio
// player's backend when the game starts and taken away when it ends, and pulled by the host's audio
// thread through MerrivaleEngine.renderAudio. Before the start and after the end that pull gets
// silence. Both calls below come from the drawing thread; each does its work once per process.
void startGameSound();
void endGameSound();
