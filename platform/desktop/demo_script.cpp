/*
 * Holds the demo's run script as text compiled into the program, one command a line, with # lines
 * for the reader. When no script path is given, loadScript in desktop_main.cpp takes this text and
 * sends it through the same parser as a script from disk. The steps form one chain: each starts on
 * the scene the step before it left, so removing or moving one changes what the later taps land
 * on. The expect-scene lines name the scene the tour has to be on at that point.
 */
#include "platform/desktop/demo_script.h"

namespace desktop {

// The waits leave room for the replies of DesktopHost: the intro video ends after 1 s, so the
// first wait is 1.5, and the exit dialog is cancelled after 0.5 s, so a wait of 1 covers it. A
// wait shorter than its reply lets the next command run too early. The raw string ends at the
// first closing parenthesis followed by a double quote, so the text must not contain that pair.
const char* const kDemoScript = R"(# The built-in demo: a tour of the scenes.
# The intro video ends by itself after 1 s; the home scene's panel springs up.
wait 1.5
expect-scene VTMainScene
screenshot 01-home.png
dump 01-home.json

# The back key asks for the exit dialog, which the host cancels.
back
wait 1
expect-scene VTMainScene

# Off to the background and back: everything carries on where it was.
background
wait 0.5
foreground
wait 0.5

# The toggle slides the activity panel down, and up again.
tap-node 98
wait 1
screenshot 02-home-panel-down.png
tap-node 99
wait 1

# The parents' sign opens the goal page; a finger scrolls it; its back button leads home.
tap-node 11
wait 0.5
expect-scene GoalSence
screenshot 03-goal.png
drag 640 200 640 500 0.5
screenshot 04-goal-scrolled.png
dump 04-goal.json
tap 64 719
wait 1
expect-scene VTMainScene

# The big button starts the park adventure through the loading screen...
tap-node 103
frames 3
expect-scene SKLoading
screenshot 05-loading.png
dump 05-loading.json

# ...which fades to the scene it built: the character choice.
wait 2
screenshot 06-character-choice.png
dump 06-character-choice.json

# The girl it is. At the ticket booth the lion waits for a touch, then sells her a ticket...
tap-node 1
wait 1.5
expect-scene SCBuyTicket
wait 4
screenshot 07-ticket-booth.png
tap-node 1

# ...and she walks onto the park map.
wait 9
expect-scene MainSence
screenshot 08-park-map.png
dump 08-park-map.json

# The balloon stand shows its name sign, then opens its game.
tap-node 6
wait 2.5
expect-scene SCBalloon
wait 7
screenshot 09-balloon-stand.png
dump 09-balloon-stand.json

# The back key leads back to the park map.
back
wait 2
expect-scene MainSence

# The seesaw shows its name sign, then opens; the back key goes back to the map through the loader.
tap-node 110
wait 3
expect-scene SCSeesaw
screenshot 10-seesaw.png
back
wait 2
expect-scene MainSence

# The snack store opens at once; machine A makes an ice cream; its back button leads to the map.
tap-node 9
wait 1.5
expect-scene SCStore
tap-node 1
wait 3
screenshot 11-snack-store.png
back
wait 1
expect-scene MainSence

# The map's back button leads home; the first activity is the flashcards.
tap 64 719
wait 1
expect-scene VTMainScene
tap-node 104
wait 3
expect-scene SCFlashCard
screenshot 12-flashcards.png
back
wait 1
expect-scene VTMainScene

# The follow-read menu offers the lion and the cat.
tap-node 105
wait 2
expect-scene SKFollowReadMenu
screenshot 13-follow-read-menu.png
back
wait 1
expect-scene VTMainScene

# The bumper cars and the merry-go-round are reached through the loader only.
open-scene 3
wait 1.5
expect-scene SKBumperCar
screenshot 14-bumper-cars.png
open-scene 2
wait 1.5
expect-scene SKTrojan
screenshot 15-merry-go-round.png

# The unit page shows the recommendation banner a second after it comes on screen.
open-scene 13
wait 2.5
expect-scene UnitSence
screenshot 16-unit-page.png

# The banner's picture opens the grown-up gate; the back key closes it.
tap 640 384
wait 0.5
screenshot 17-grown-up-gate.png
back
frames 2
)";

}  // namespace desktop
