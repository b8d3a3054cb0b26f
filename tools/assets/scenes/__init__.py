"""The scene tables, in the order the generator lists them. A new scene adds its module here."""

from . import balloon, bumper_car, buy_ticket, follow_read, goal, home, loader, park_map, practice, public, take_photo, trojan

SCENES = {
    "public": public.ASSETS,
    "home": home.ASSETS,
    "loader": loader.ASSETS,
    "goal": goal.ASSETS,
    "park_map": park_map.ASSETS,
    "take_photo": take_photo.ASSETS,
    "buy_ticket": buy_ticket.ASSETS,
    "balloon": balloon.ASSETS,
    "bumper_car": bumper_car.ASSETS,
    "trojan": trojan.ASSETS,
    "follow_read": follow_read.ASSETS,
    "practice": practice.ASSETS,
}
