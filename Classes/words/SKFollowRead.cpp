/*
 * Plays a spoken picture book as a state machine whose steps are moved on by reports from the
 * voice host. The constructor registers the layer as listener, builds the stored animations and
 * starts the introduction; each later call of changeLionState reads cycleState_ and passes to the
 * word, the recording or the wait. listenAndRead can also be entered from the listen button and
 * from the end of a page turn, so listenBusy_ keeps two readings from overlapping, while pageBusy_
 * holds off page touches. wordIndex_ selects the printed word, the picture and the sound alike,
 * and onExit must drop the stored animations to break their hold on the layer.
 */
#include "words/SKFollowRead.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "shell/PersonalApi.h"
#include "voice/record_manager.h"
#include "words/SKFollowReadMenu.h"

using namespace engine;

// Null until initAnimation points them at the string literals of the current companion. The
// literals have static storage, so the pointers stay valid after the layer is gone.
const char* random_sound1 = nullptr;
const char* random_sound2 = nullptr;
const char* random_sound3 = nullptr;

namespace {

constexpr const char* kMusic = "t10bgmusic.mp3";
constexpr const char* kIntroductionSound = "t10gendu.wav";
constexpr const char* kPageSound = "t10page.mp3";
// Pages count from 1 to 15, and the page number is also the tag of its word and its picture.
// Raising the count needs a new entry in kWordSounds and a child with that tag on both sheets.
constexpr int kWordCount = 15;
// Tags 501 to 503 are the decorations that hop when touched; they lie far above the page tags, so
// showOnly never hides them.
constexpr int kFirstDecoration = 501;
constexpr int kEraserTag = 503;
constexpr int kPreviousTag = 504;
constexpr int kNextTag = 505;
// This sprite is a child of the layer itself, whereas the tags from 501 to 505 are looked up on
// pictureSheet_.
constexpr int kPageTurnTag = 507;
constexpr float kRandomShowSeconds = 8.0f;

// Word n of the book is spoken from entry n - 1.
constexpr const char* kWordSounds[kWordCount] = {
    "unittitle.wav",     "pubseesaw.wav",         "pubbumpercars.wav",       "pubmerrygoround.wav",
    "pubicecream.wav",   "pubpopcorn.wav",        "pubballoon.wav",          "pubswing.wav",
    "pubslide.wav",      "pubferriswheel.wav",    "pubtrampoline.wav",       "pubrollercoaster.wav",
    "publetsseesaw.wav", "publetsbumpercars.wav", "publetsmerrygoround.wav",
};

// Frames 1..count of a stem (width 1), shown `delay` seconds each.
struct Series {
    const char* stem;
    int count;
    float delay;
};

// Everything that differs between the two companions.
struct Companion {
    const char* frameLists[2];  // the second may be null
    Point position;
    Series wait, show1, show2, show3, listen, listenLoop, speak, click1, click2;
    // When true, show3 is not built at all: the stored second show is entered under both names.
    // The third sound is still taken from showSounds.
    bool thirdShowIsSecond;  // the cat's third show is its second one
    const char* showSounds[3];
};

// One pass of the lion's wait is 7 frames of 0.15 s, or 1.05 s, and initAnimation adds a pause of
// 1.5 s, so it breathes about every 2.55 s.
constexpr Companion kLion{
    {"FollowRead_lion", "FollowRead_lion1"},
    {483, 507},
    {"t14breath", 7, 0.15f},
    {"t14wait", 6, 0.15f},
    {"t14face", 7, 0.15f},
    {"t14pointout", 5, 0.15f},
    {"t14listen", 3, 0.2f},
    {"t14listen2", 5, 0.15f},
    {"t14speak", 7, 0.2f},
    {"t14pointmore", 6, 0.15f},
    {"t14pointmore2", 6, 0.15f},
    false,
    {"t10lion3.mp3", "t10lion1.mp3", "t10lion2.mp3"},
};

constexpr Companion kCat{
    {"FollowRead_cat", nullptr},
    {508, 457},
    {"t14catwaiting", 9, 0.15f},
    {"t14catwait", 8, 0.15f},
    {"t14catout", 7, 0.15f},
    {"t14catout", 7, 0.15f},
    {"t14catlisten", 3, 0.2f},
    {"t14catlisten2", 9, 0.15f},
    {"t14catspeak", 5, 0.2f},
    {"t14catpoint", 6, 0.15f},
    {"t14catpoint2", 5, 0.15f},
    true,
    {"t10catwait.wav", "t10catshake.mp3", "t10catshake.mp3"},
};

// The constructor and the destructor both choose through here, so the frame lists removed are the
// ones that were loaded.
const Companion& companionFor(bool lion) {
    return lion ? kLion : kCat;
}

Animate* animateSeries(const Series& series) {
    return PersonalApi::animate(PersonalApi::getArrayOfFrames(series.count, series.stem, 1), series.delay);
}

SKRecordManagerAndroid* recordManager() {
    return SKRecordManagerAndroid::shareRecordManager();
}

}  // namespace

Scene* SKFollowRead::scene(bool lion) {
    return Scene::withLayer<SKFollowRead>(lion);
}

// The cast gives null both when no listener is set and when the listener is of another class.
SKFollowRead* SKFollowRead::shareSKFollowRead() {
    return dynamic_cast<SKFollowRead*>(followReadListener());
}

// The book as it opens: the companion beside page one, which it starts to read out at once.
SKFollowRead::SKFollowRead(bool lion) : isLion_(lion) {
    AudioPlayer::shared().preloadMusic(kMusic);
    // Registered before the introduction sound starts below, so that the report of its end finds
    // this layer.
    setFollowReadListener(this);
    const Companion& companion = companionFor(isLion_);

    Sprite* background = Sprite::createWithFile("t14bg.jpg");
    Size window = Director::shared().winSize();
    background->setPosition(window.width / 2, window.height / 2);
    background->setScaleX(1.25f);
    addChild(background, 0);
    // The frame lists must be loaded before the companion's sprite is created, because a sprite
    // made by frame name looks it up among the loaded frames.
    for (const char* list : companion.frameLists)
        if (list) PersonalApi::addPlist(list);
    animal_ = Sprite::createWithFrameName("t14lion.png");
    animal_->setPosition(companion.position);
    addChild(animal_, 0);

    pictureSheet_ = PersonalApi::addBatchNode("FollowRead", this);
    PersonalApi::creatSpriteByPlist("SKFollowReadSprite.plist", "FollowRead", pictureSheet_);

    Sprite* pageTurn = Sprite::createWithFrameName("t14turn1.png");
    pageTurn->setPosition(664, 172);
    pageTurn->setVisible(false);
    addChild(pageTurn, 100, kPageTurnTag);
    wordSheet_ = PersonalApi::addBatchNode("FollowRead_en", this);
    // All fifteen words are created once and stacked at the same spot; turning a page then only
    // switches which one is visible.
    for (int word = 1; word <= kWordCount; ++word) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "t14word%d.png", word);
        Sprite* printed = Sprite::createWithFrameName(frame);
        printed->setPosition(504, 188);
        printed->setVisible(word == 1);
        wordSheet_->addChild(printed, 1, word);
    }

    wordIndex_ = 1;
    tapCount_ = 0;
    // Must come before runAnimal, which finds nothing in an empty map and would leave the
    // companion still.
    initAnimation();

    // With this state set, the first report from the host leads to the reading of page one instead
    // of a recording.
    cycleState_ = kIntroduction;
    runAnimal("speak_action");
    SKRecordManagerAndroid::shareRecordManager(isLion_)->mackChangeSound(kIntroductionSound);

    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SKFollowRead::backPress));
    MenuItem* listen =
        MenuItem::createWithImages("t14listen.png", "t14listen1.png", [this](MenuItem*) { listenAndRead(); });
    Menu* listenMenu = Menu::createWithItem(listen);
    listenMenu->setPosition(1120, 86);
    listenMenu->setScale(2);
    listenMenu->setAnchorPoint({0, 0});
    addChild(listenMenu, 5);
}

SKFollowRead::~SKFollowRead() {
    // Cached frames hold on to their textures, so the frames are removed before the unused
    // textures are asked to go.
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    for (const char* list : companionFor(isLion_).frameLists)
        if (list) frames.removeSpriteFramesFromFile(std::string(list) + ".plist");
    frames.removeSpriteFramesFromFile("FollowRead.plist");
    frames.removeSpriteFramesFromFile("FollowRead_en.plist");
    TextureCache::shared().removeUnusedTextures();
}

void SKFollowRead::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

// The stored animations' call-back steps hold this layer: they go now, or the layer would never be
// freed.
void SKFollowRead::onExit() {
    // The test matters when one scene replaces another: a new layer may already have registered
    // itself in its constructor, and must not be unregistered by the old one.
    if (followReadListener() == this) setFollowReadListener(nullptr);
    animalActions_.clear();
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// The map keeps ownership; the pointer is only borrowed and must not be kept past onExit, which
// clears the map.
Action* SKFollowRead::animalAction(const std::string& name) const {
    auto found = animalActions_.find(name);
    return found == animalActions_.end() ? nullptr : found->second.get();
}

// The companion's animations, and the sounds of its random shows.
void SKFollowRead::initAnimation() {
    const Companion& c = companionFor(isLion_);
    // A show plays once, so its last step starts the wait animation again; without it the
    // companion would freeze on the final frame.
    auto thenBreathe = [this](const Series& series) {
        return Sequence::create(animateSeries(series), CallFunc::create(this, &SKFollowRead::lionBreathCall));
    };
    auto& actions = animalActions_;
    actions["wait"] = RepeatForever::create(Sequence::create(animateSeries(c.wait), DelayTime::create(1.5f)));
    actions["random_action1"] = thenBreathe(c.show1);
    actions["random_action2"] = thenBreathe(c.show2);
    actions["random_action3"] = c.thirdShowIsSecond ? actions["random_action2"] : thenBreathe(c.show3);
    // Turning the ear plays once, 3 frames of 0.2 s, and then hands over to the listening loop,
    // which lionListenPartCall builds.
    actions["listen_action"] =
        Sequence::create(animateSeries(c.listen), CallFunc::create(this, &SKFollowRead::lionListenPartCall));
    actions["speak_action"] = RepeatForever::create(animateSeries(c.speak));
    actions["click_action"] =
        Sequence::create(animateSeries(c.click1), DelayTime::create(1.0f), animateSeries(c.click2),
                         CallFunc::create(this, &SKFollowRead::lionBreathCall));

    // Both page turns share these 7 frames at 0.05 s, 0.35 s in all; going back runs them in
    // reverse. The last step hides the page-turn sprite.
    FrameList turn = PersonalApi::getArrayOfFrames(7, "t14turn", 1);
    actions["nextpage_action"] = Sequence::create(PersonalApi::animate(turn, 0.05f),
                                                  CallFuncN::create(this, &SKFollowRead::disappearSelf));
    FrameList backwards(turn.rbegin(), turn.rend());
    actions["lastpage_action"] = Sequence::create(PersonalApi::animate(backwards, 0.05f),
                                                  CallFuncN::create(this, &SKFollowRead::disappearSelf));

    random_sound1 = c.showSounds[0];
    random_sound2 = c.showSounds[1];
    random_sound3 = c.showSounds[2];
}

void SKFollowRead::runAnimal(const std::string& name) {
    // The old animation is stopped first, or two of them would set frames on the same sprite in
    // turn. This also cancels a pending step back to breathing.
    animal_->stopAllActions();
    if (Action* action = animalAction(name)) animal_->runAction(action);
}

// The host finished playing: both locks open.
void SKFollowRead::clearBusyLocks() {
    pageBusy_ = false;
    listenBusy_ = false;
}

// One turn of the cycle: the word is played, the companion listens while the host records the
// child, then it waits for the child with a little show every 8 s.
void SKFollowRead::changeLionState() {
    // Each report ends the random shows; only the branches that leave the companion idle start the
    // timer again.
    unschedule(&SKFollowRead::randomAnimationCall);
    switch (cycleState_) {
        case kIntroduction:
            // The state is not set here because listenAndRead moves it on to kWordPlaying itself.
            listenAndRead();
            break;
        case kWordPlaying:
            // The word has ended, so recording starts. Pages may be turned from here on, and the
            // music stays paused until the listening step ends.
            if (SKRecordManagerAndroid* manager = recordManager()) manager->startRecord();
            runAnimal("listen_action");
            cycleState_ = kListening;
            pageBusy_ = false;
            AudioPlayer::shared().pauseMusic();
            break;
        case kListening:
            runAnimal("wait");
            setTouchEnabled(true);
            cycleState_ = kIdle;
            schedule(&SKFollowRead::randomAnimationCall, kRandomShowSeconds);
            blinkPageButton(kPreviousTag, "t14last");
            blinkPageButton(kNextTag, "t14next");
            AudioPlayer::shared().resumeMusic();
            break;
        case kIdle:
            // A further report while idle changes no state; it only starts the 8 s count afresh.
            schedule(&SKFollowRead::randomAnimationCall, kRandomShowSeconds);
            break;
        default:
            break;
    }
}

void SKFollowRead::blinkPageButton(int tag, const char* stem) {
    Node* button = pageButton(tag);
    // A hidden button is left alone: on page one the previous button does not blink, on page
    // fifteen the next button does not. listenAndRead stops the blinking.
    if (button && button->isVisible()) PersonalApi::buildAction(2, stem, 1, 0.5f, 0, button);
}

Node* SKFollowRead::pageButton(int tag) const {
    return pictureSheet_->getChildByTag(tag);
}

void SKFollowRead::showPageButton(int tag, bool shown) {
    if (Node* button = pageButton(tag)) button->setVisible(shown);
}

// The companion says the current word in its own voice.
void SKFollowRead::listenAndRead() {
    // The lock is opened by clearBusyLocks or by turnPage; until then further requests are
    // dropped, not queued.
    if (listenBusy_) return;
    listenBusy_ = true;
    if (SKRecordManagerAndroid* manager = recordManager()) {
        // Whatever the host is playing or recording is ended before the new word begins. The index
        // is in range because initQuestion keeps wordIndex_ between 1 and 15: page 1 reads entry
        // 0, page 15 entry 14.
        manager->foceExit();
        manager->mackChangeSound(kWordSounds[wordIndex_ - 1]);
    }
    runAnimal("speak_action");
    // Set whatever state came before, so a word asked for while idle is also followed by a
    // recording at the next report.
    cycleState_ = kWordPlaying;
    for (int tag : {kPreviousTag, kNextTag})
        if (Node* button = pageButton(tag)) button->stopAllActions();
}

// A little show now and then while the companion waits.
void SKFollowRead::randomAnimationCall(float) {
    // lrand48 is never negative, so the remainder is 0 to 3: 0 picks the second show, 1 the third,
    // and 2 or 3 the first, which therefore comes up half the time. For example, 8 gives the
    // second, 9 the third and 6 the first.
    long r = lrand48();
    const char* action = "random_action1";
    const char* sound = random_sound1;
    if (r % 4 == 0) {
        action = "random_action2";
        sound = random_sound2;
    } else if (r % 4 == 1) {
        action = "random_action3";
        sound = random_sound3;
    }
    runAnimal(action);
    if (sound) AudioPlayer::shared().playEffect(sound);
}

void SKFollowRead::lionBreathCall() {
    // Runs as the last step of a sequence, so nothing else is left driving the frames and no stop
    // is needed. Once the map has been cleared it does nothing.
    if (Action* wait = animalAction("wait")) animal_->runAction(wait);
}

// The companion keeps its ear turned to the child.
void SKFollowRead::lionListenPartCall() {
    const Companion& c = companionFor(isLion_);
    // Built anew at each call and not stored; the sprite alone keeps it until runAnimal stops it.
    animal_->runAction(
        RepeatForever::create(Sequence::create(animateSeries(c.listenLoop), DelayTime::create(2.0f))));
}

// A finger on a pencil makes it hop; on a page button it turns the page; three taps on the
// companion make it point at the picture.
bool SKFollowRead::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    // Decorations are tested first and end the search, so one lying over a page button or the
    // companion takes the touch.
    for (int tag = kFirstDecoration; tag <= kEraserTag; ++tag) {
        Node* item = pictureSheet_->getChildByTag(tag);
        if (!item || !item->boundingBox().containsPoint(p)) continue;
        // The moves are relative and cancel out: up 20 and back, then up 10 and back, 0.3 s in
        // all, leaving the item where it began.
        MoveBy* hop = MoveBy::create(0.1f, {0, 20});
        MoveBy* bob = MoveBy::create(0.05f, {0, 10});
        item->runAction(Sequence::create(hop, hop->reverse(), bob, bob->reverse(),
                                         CallFunc::create(this, &SKFollowRead::enableTouchCall)));
        AudioPlayer::shared().playEffect(tag == kEraserTag ? "t10clickeraser.wav" : "t10clickpen.wav");
        return true;
    }
    for (bool next : {false, true}) {
        Node* button = pageButton(next ? kNextTag : kPreviousTag);
        if (!button || !button->boundingBox().containsPoint(p)) continue;
        // The touch is used up without effect while a page is still turning or its word is being
        // played.
        if (pageBusy_) return true;
        turnPage(next);
    }
    // The count goes up only when the touch hits the companion, since the box is tested first.
    // Taps need not be quick: the count has no time limit and survives page turns.
    if (animal_->boundingBox().containsPoint(p) && ++tapCount_ == 3) {
        tapCount_ = 0;
        runAnimal("click_action");
    }
    return true;
}

// The host is stopped, which ends any word under way without a report of its end: the listen lock
// opens here, or nothing could ever be read again.
void SKFollowRead::turnPage(bool next) {
    pageBusy_ = true;
    // Leaving a page in one direction always makes the way back possible: going from page 1 to 2
    // brings back the previous button, from 15 to 14 the next one.
    showPageButton(next ? kPreviousTag : kNextTag, true);
    if (SKRecordManagerAndroid* manager = recordManager()) manager->foceExit();
    listenBusy_ = false;
    initQuestion(next);
    AudioPlayer::shared().playEffect(kPageSound);
}

void SKFollowRead::initQuestion(bool next) {
    Node* pageTurn = getChildByTag(kPageTurnTag);
    if (next) {
        // On page 15 the index would become 16; it is put back and the method returns before any
        // animation or reading starts.
        if (++wordIndex_ > kWordCount) {
            wordIndex_ = kWordCount;
            return;
        }
        setPicture();
        // Going forward, the picture changes at once and the word only after the turn. With 0.35 s
        // of turning and 0.5 s of pause, the new word is spoken about 0.85 s after the touch. The
        // cast holds because the stored entry is a finite sequence; an endless one could not stand
        // inside another sequence.
        pageTurn->runAction(Sequence::create(static_cast<FiniteTimeAction*>(animalAction("nextpage_action")),
                                             CallFunc::create(this, &SKFollowRead::setWord),
                                             DelayTime::create(0.5f),
                                             CallFunc::create(this, &SKFollowRead::listenAndRead)));
    } else {
        if (--wordIndex_ < 1) {
            wordIndex_ = 1;
            return;
        }
        // Going back reverses the order: the word changes at once and the picture when the turn is
        // over.
        setWord();
        pageTurn->runAction(Sequence::create(static_cast<FiniteTimeAction*>(animalAction("lastpage_action")),
                                             CallFunc::create(this, &SKFollowRead::setPicture),
                                             DelayTime::create(0.5f),
                                             CallFunc::create(this, &SKFollowRead::listenAndRead)));
    }
    // Uses the index already moved: arriving on page 1 hides the previous button, arriving on page
    // 15 the next one.
    if (wordIndex_ < 2) showPageButton(kPreviousTag, false);
    if (wordIndex_ > kWordCount - 1) showPageButton(kNextTag, false);
    pageTurn->setVisible(true);
}

void SKFollowRead::setWord() {
    // Reads wordIndex_ when it runs, which for a forward turn is after the animation.
    showOnly(wordSheet_, wordIndex_);
}

void SKFollowRead::setPicture() {
    showOnly(pictureSheet_, wordIndex_);
}

void SKFollowRead::showOnly(Node* sheet, int shown) {
    // Only tags 1 to 15 are touched, so the decorations and page buttons on the picture sheet keep
    // their own visibility.
    for (int tag = 1; tag <= kWordCount; ++tag)
        if (Node* page = sheet->getChildByTag(tag)) page->setVisible(tag == shown);
}

void SKFollowRead::backPress(MenuItem*) {
    // Presses during the introduction, a word or a recording are ignored. The back key passes null
    // here, which is fine as the item is not used.
    if (cycleState_ != kIdle) return;
    if (SKRecordManagerAndroid* manager = recordManager()) manager->foceExit();
    AudioPlayer::shared().stopMusic();
    Director::shared().replaceScene(SKFollowReadMenu::scene());
}

// The action passes in the node it runs on, so one method serves both directions of the page turn.
void SKFollowRead::disappearSelf(Node* node) {
    node->setVisible(false);
}

void SKFollowRead::enableTouchCall() {}
