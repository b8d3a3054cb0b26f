"""The scene tables, in the order the generator lists them. A new scene adds its module here."""

from . import ads, balloon, bumper_car, buy_ticket, follow_read, goal, home, loader, park_map, public, take_photo, trojan
from . import flashcard, practice, seesaw, store, test_game, unit, win

SCENES = {
    "public": public.ASSETS,
    "home": home.ASSETS,
    "loader": loader.ASSETS,
    "goal": goal.ASSETS,
    "park_map": park_map.ASSETS,
    "take_photo": take_photo.ASSETS,
    "buy_ticket": buy_ticket.ASSETS,
    "balloon": balloon.ASSETS,
    "store": store.ASSETS,
    "bumper_car": bumper_car.ASSETS,
    "trojan": trojan.ASSETS,
    "flashcard": flashcard.ASSETS,
    "follow_read": follow_read.ASSETS,
    "ads": ads.ASSETS,
    "win": win.ASSETS,
    "unit": unit.ASSETS,
    "seesaw": seesaw.ASSETS,
    "test_game": test_game.ASSETS,
    "practice": practice.ASSETS,
}
