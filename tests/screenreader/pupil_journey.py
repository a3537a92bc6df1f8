#!/usr/bin/python3
"""A blind pupil's journey through the program, keyboard only, with Orca.

  pupil_journey.py play PROGRAM WORKDIR   (inside tests/screenreader/session.sh)
  pupil_journey.py check WORKDIR          (after the session, Orca's log complete)

"play" starts the program in WORKDIR/dossier, registers a new pupil, takes the
whole test (two answers wrong, so that the second chances come and the
training has products to teach), reads the verdict, goes on to the training
and answers one question wrong, goes back to the menu with Tab and Return,
plays three additions (one wrong first) and two perfectionnement questions
(the second wrong), going back the same way. Keys go through the X server (xdotool), as a
keyboard's do. The accessibility bus is read only to know what is on screen,
that is what a sighted pupil would see, and to wait for it; what the pupil
hears is what Orca logged as sent to speech. "check" compares the two.
"""

import json
import os
import re
import subprocess
import sys
import time

QUESTION_TEST = re.compile(r"^\s*(\d+)×(\d+)\s*\?\s*$")
QUESTION_APPRENTISSAGE = re.compile(r"^\s*(\d+)×(\d+)\s*=\s*$")
POURCENT = re.compile(r"^\s*(\d+)\s*%\s*$")
QUESTION_ADDITION = re.compile(r"^\s*(\d+)\+(\d+)=\s*$")
VALEUR_PERFECTIONNEMENT = re.compile(r"^\s*(\d+)=\s*$")
FACTEUR = re.compile(r"^(Premier|Second) facteur, ligne (\d)$")


class Echec(Exception):
    pass


def touche(*noms):
    subprocess.run(["xdotool", "key", "--delay", "60", *noms], check=True)


def tape(texte):
    subprocess.run(["xdotool", "type", "--delay", "60", texte], check=True)


class Clavier:
    """Keys pressed by their key codes through XTest, as a keyboard presses
    them: the X server turns them into keysyms with the lock states it has."""

    def __init__(self):
        import ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.affichage = self.x11.XOpenDisplay(None)

    def code(self, nom):
        return self.x11.XKeysymToKeycode(self.affichage, self.x11.XStringToKeysym(nom.encode()))

    def presse(self, nom):
        c = self.code(nom)
        self.xtst.XTestFakeKeyEvent(self.affichage, c, 1, 0)
        self.x11.XFlush(self.affichage)
        time.sleep(0.05)
        self.xtst.XTestFakeKeyEvent(self.affichage, c, 0, 0)
        self.x11.XFlush(self.affichage)
        time.sleep(0.06)


_clavier = None


def tape_au_pave(nombre):
    """Digits typed on the numeric keypad, which a screen reader also listens
    to. The keys are named as with Num Lock off; the answer windows turn it
    on, and then these keys type digits, as on a pupil's keyboard."""
    global _clavier
    if _clavier is None:
        _clavier = Clavier()
    pave = ["KP_Insert", "KP_End", "KP_Down", "KP_Next", "KP_Left", "KP_Begin", "KP_Right", "KP_Home", "KP_Up",
            "KP_Prior"]
    for c in str(nombre):
        _clavier.presse(pave[int(c)])


class Bus:
    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi

    def application(self):
        bureau = self.pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            if app is not None and app.name.lower() == "tabulon":
                return app
        return None

    def fenetre_active(self):
        app = self.application()
        if app is None:
            return None
        for i in range(app.childCount):
            f = app.getChildAtIndex(i)
            if f is not None and f.getState().contains(self.pyatspi.STATE_ACTIVE):
                return f
        return None

    def visibles(self, racine):
        """The showing objects under racine, in tree order."""
        S = self.pyatspi
        pile = [racine]
        while pile:
            o = pile.pop()
            if o is None:
                continue
            try:
                etats = o.getState()
                if o is not racine and not etats.contains(S.STATE_SHOWING):
                    continue
                yield o, etats
                pile.extend(reversed([o.getChildAtIndex(i) for i in range(o.childCount)]))
            except Exception:
                continue

    def champ_focalise(self):
        f = self.fenetre_active()
        if f is None:
            return None
        for o, etats in self.visibles(f):
            if etats.contains(self.pyatspi.STATE_FOCUSED) and o.getRoleName() == "text":
                return o
        return None

    def facteurs(self):
        """The perfectionnement's showing factor fields, in order: (row, first?, text, editable);
        a factor shown before any key is a given one."""
        f = self.fenetre_active()
        champs = []
        if f is None:
            return champs
        for o, etats in self.visibles(f):
            m = FACTEUR.match(o.name or "") if o.getRoleName() == "text" else None
            if not m:
                continue
            texte = o.queryText().getText(0, -1)
            champs.append((int(m.group(2)), m.group(1) == "Premier", texte,
                           etats.contains(self.pyatspi.STATE_EDITABLE)))
        champs.sort(key=lambda c: (c[0], not c[1]))
        return champs

    def instantane(self):
        """(window name, focused object's (role, name), list of (role, name) showing)."""
        f = self.fenetre_active()
        if f is None:
            return None, None, []
        focus = None
        tout = []
        for o, etats in self.visibles(f):
            try:
                element = (o.getRoleName(), o.name)
            except Exception:
                continue
            tout.append(element)
            if etats.contains(self.pyatspi.STATE_FOCUSED):
                focus = element
        return f.name, focus, tout


def attend(bus, condition, quoi, delai=20.0):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        etat = bus.instantane()
        r = condition(*etat)
        if r:
            return r
        time.sleep(0.15)
    raise Echec("attendu: %s; vu: %r" % (quoi, bus.instantane()))


def focus_est(role, nom_re):
    motif = re.compile(nom_re)
    return lambda fenetre, focus, tout: focus is not None and focus[0] == role and motif.search(focus[1] or "")


def question_visible(motif):
    def cond(fenetre, focus, tout):
        if focus is None or focus[0] != "text":
            return None
        for role, nom in tout:
            if role == "label" and nom and motif.match(nom):
                return nom
        return None
    return cond


def va_par_tab(bus, nom_re, quoi, fois=25):
    """Tab until the focus is on the push button named nom_re; then Return.
    The number of Tabs it took is returned."""
    motif = re.compile(nom_re)
    for n in range(fois):
        _f, focus, _tout = bus.instantane()
        if focus and focus[0] in ("push button", "toggle button") and motif.search(focus[1] or ""):
            time.sleep(0.8)
            touche("Return")
            return n
        touche("Tab")
        time.sleep(0.35)
    raise Echec("%s jamais atteint avec Tab; vu: %r" % (quoi, bus.instantane()))


def joue(programme, dossier_travail):
    journal = {"questions": [], "moments": [], "jeux": []}
    dossier = os.path.join(dossier_travail, "dossier")
    os.makedirs(dossier, exist_ok=True)
    sortie = open(os.path.join(dossier_travail, "programme.log"), "w")
    proc = subprocess.Popen([programme], cwd=dossier, stdout=sortie, stderr=subprocess.STDOUT)
    bus = Bus()

    def moment(nom):
        journal["moments"].append({"nom": nom, "t": time.time()})

    try:
        # Registration: family name, first name, then the boxes a new pupil meets.
        attend(bus, focus_est("text", r"Nom"), "le champ du nom", 60)
        moment("identification")
        tape("Martin")
        touche("Return")
        attend(bus, focus_est("text", r"Pr"), "le champ du prénom")
        tape("Lea")
        touche("Return")
        for _ in range(6):
            f, focus, _tout = bus.instantane()
            if focus and focus[0] == "push button" and "TEST" in (focus[1] or ""):
                break
            if focus and focus[0] == "push button":
                touche("Return")
            time.sleep(1.0)
        attend(bus, focus_est("push button", r"TEST"), "le bouton TEST", 20)
        moment("menu")
        time.sleep(1.0)
        touche("Return")
        # "Premier test": OK, then "PRÊT?" with OUI, then the countdown.
        attend(bus, focus_est("push button", r"^OK$"), "le bouton OK du premier test")
        moment("premier test")
        time.sleep(1.0)
        touche("Return")
        attend(bus, focus_est("push button", r"^OUI$"), "le bouton OUI de PRÊT?")
        moment("pret")
        time.sleep(1.0)
        touche("Return")
        moment("compte a rebours")

        fausses = set()
        while True:
            def suite(fenetre, focus, tout):
                if focus and focus[0] == "push button" and re.search(r"Etape suivante", focus[1] or ""):
                    return "verdict"
                if focus and focus[0] == "push button" and re.search(r"^OUI$", focus[1] or ""):
                    return "deuxieme chance"
                if focus and focus[0] == "push button" and focus[1] == "OK" and ("label", "Trop long!") in tout:
                    return "trop long"
                return question_visible(QUESTION_TEST)(fenetre, focus, tout)
            quoi = attend(bus, suite, "une question, la deuxième chance ou le verdict", 40)
            if quoi == "verdict":
                break
            if quoi == "trop long":
                # The box is still there (a Return lost on a loaded machine,
                # or an answer the pupil took too long to type): OK again,
                # as a pupil would.
                time.sleep(1.0)
                touche("Return")
                continue
            if quoi == "deuxieme chance":
                moment("deuxieme chance")
                time.sleep(1.5)
                touche("Return")
                continue
            a, b = map(int, QUESTION_TEST.match(quoi).groups())
            journal["questions"].append({"texte": quoi.strip(), "t": time.time()})
            if len(journal["questions"]) == 5:
                # No answer: after the time limit the box says "Trop long!".
                attend(bus, focus_est("push button", r"^OK$"), "la boîte du temps dépassé", 60)
                moment("trop long")
                time.sleep(1.5)
                touche("Return")
                fin = time.monotonic() + 10
                while time.monotonic() < fin and question_visible(QUESTION_TEST)(*bus.instantane()) == quoi:
                    time.sleep(0.1)
                continue
            # The pupil listens to the question before answering.
            time.sleep(0.7)
            reponse = a * b
            # Two products answered wrong, and wrong again at their second
            # chance, so that the training has something to teach.
            if len(journal["questions"]) in (3, 7) or quoi.strip() in fausses:
                fausses.add(quoi.strip())
                reponse += 1
            if "mot_en_fin_ms" not in journal and len(str(reponse)) == 2:
                # A reader asks the field for the word at the end of its
                # text; the answer must come, and the window go on.
                tape_au_pave(str(reponse)[0])
                time.sleep(0.3)
                journal["mot_en_fin_ms"] = None
                try:
                    texte = bus.champ_focalise().queryText()
                    debut = time.monotonic()
                    mot = texte.getTextAtOffset(1, bus.pyatspi.TEXT_BOUNDARY_WORD_START)
                    journal["mot_en_fin_ms"] = int((time.monotonic() - debut) * 1000)
                    journal["mot_en_fin"] = str(mot[0])
                except Exception as e:
                    journal["mot_en_fin_erreur"] = str(e)
                tape_au_pave(str(reponse)[1])
            else:
                tape_au_pave(reponse)
            # The answer is corrected 300 ms after its last digit.
            fin = time.monotonic() + 10
            while time.monotonic() < fin:
                f, focus, tout = bus.instantane()
                if question_visible(QUESTION_TEST)(f, focus, tout) != quoi or (focus and focus[0] == "push button"):
                    break
                time.sleep(0.1)

        moment("verdict")
        _f, _focus, tout = bus.instantane()
        pourcent = [nom.strip() for role, nom in tout if role == "label" and nom and POURCENT.match(nom)]
        journal["pourcent"] = pourcent[0] if pourcent else None
        time.sleep(4.0)
        touche("Return")

        # Training: its first box, then the ready screen, then a question answered wrong.
        for _ in range(10):
            f, focus, tout = bus.instantane()
            if focus and focus[0] == "push button" and focus[1] == "OUI":
                break
            if focus and focus[0] == "push button":
                moment("boite: " + (focus[1] or ""))
                time.sleep(1.0)
                touche("Return")
            time.sleep(0.8)
        attend(bus, focus_est("push button", r"^OUI$"), "le bouton OUI de l'apprentissage")
        moment("apprentissage pret")
        time.sleep(3.0)
        touche("Return")
        q = attend(bus, question_visible(QUESTION_APPRENTISSAGE), "une question de l'apprentissage")
        moment("apprentissage question")
        journal["question_apprentissage"] = q.strip()
        a, b = map(int, QUESTION_APPRENTISSAGE.match(q).groups())
        time.sleep(1.0)
        faux = str(a * b + 1)
        if len(faux) > len(str(a * b)):
            faux = str(a * b - 1)
        tape_au_pave(faux)
        attend(bus, focus_est("push button", r"^OK$"), "le bouton OK après l'erreur")
        _f, _focus, tout = bus.instantane()
        correction = [nom.strip() for role, nom in tout if role == "label" and nom and re.search(r"=\s*\d+\s*$", nom)]
        journal["correction"] = correction[-1] if correction else None
        moment("correction")
        time.sleep(3.0)
        touche("Return")
        q = attend(bus, question_visible(QUESTION_APPRENTISSAGE), "la question suivante de l'apprentissage")
        journal["question_apprentissage_2"] = q.strip()
        moment("apprentissage question 2")
        time.sleep(2.0)

        # Back to the menu from the keyboard, then the additions.
        moment("retour au menu")
        journal["tab_retour_apprentissage"] = va_par_tab(bus, r"^Retour", "le retour au menu de l'apprentissage")
        attend(bus, lambda f, focus, tout: f and "Apprentissage" not in f, "la fenêtre principale")
        moment("menu 2")
        va_par_tab(bus, r"^Additions$", "le bouton des additions")
        debut = time.time()
        precedente = None
        for n in range(3):
            # The next question, or after 3 s the same text asked again.
            fin = time.monotonic() + 20
            q = None
            while time.monotonic() < fin:
                q = question_visible(QUESTION_ADDITION)(*bus.instantane())
                if q and (q != precedente or time.time() - debut > 3.0):
                    break
                q = None
                time.sleep(0.1)
            if not q:
                raise Echec("pas de question d'addition; vu: %r" % (bus.instantane(),))
            journal["jeux"].append({"activite": "additions", "texte": q.strip(), "t0": debut, "t": time.time()})
            a, b = map(int, QUESTION_ADDITION.match(q).groups())
            ecoute(dossier_travail, q.strip(), debut)
            time.sleep(1.5)
            if n == 1:
                # Wrong first: "NON!", then the right answer.
                tape_au_pave(a + b + 1 if len(str(a + b + 1)) == len(str(a + b)) else a + b - 1)
                journal["jeux"][-1]["faux"] = True
                time.sleep(1.5)
            journal["jeux"][-1]["t_juste"] = time.time()
            tape_au_pave(a + b)
            debut = time.time()
            precedente = q
        time.sleep(1.5)
        journal["jeux"].append({"activite": "fin", "t0": time.time(), "t": time.time()})
        journal["tab_retour_additions"] = va_par_tab(bus, r"^Retour", "le retour au menu des additions")
        attend(bus, lambda f, focus, tout: f and "Addition" not in f, "la fenêtre principale")

        # Perfectionnement, level 1: one factor of each row is given.
        va_par_tab(bus, r"^Perfectionnement$", "le bouton du perfectionnement")
        debut = time.time()
        for n in range(2):
            def question_perfectionnement(fenetre, focus, tout):
                if not fenetre or "Perfectionnement" not in fenetre or not focus or focus[0] != "text":
                    return None
                for role, nom in tout:
                    if role == "label" and nom and VALEUR_PERFECTIONNEMENT.match(nom):
                        return nom
                return None
            v = attend(bus, question_perfectionnement, "une question du perfectionnement")
            valeur = int(VALEUR_PERFECTIONNEMENT.match(v).group(1))
            # Each row shows one factor: the other one is typed.
            champs = bus.facteurs()
            reponses = []
            for ligne in sorted({c[0] for c in champs}):
                connus = [c[2] for c in champs if c[0] == ligne and c[2]]
                if not connus:
                    raise Echec("une ligne du niveau 1 sans facteur donné: %r" % champs)
                reponses.append(str(valeur // int(connus[0])))
            journal["jeux"].append({"activite": "perfectionnement", "texte": v.strip(), "t0": debut, "t": time.time()})
            ecoute(dossier_travail, v.strip(), debut)
            time.sleep(2.0)
            for i, reponse in enumerate(reponses):
                if n == 1 and i == 0:
                    # One factor wrong, of the same length, and never a lone 1.
                    juste = int(reponse)
                    faux = juste + 1 if len(str(juste + 1)) == len(reponse) else juste - 1
                    reponse = str(3 if faux == 1 else faux)
                    journal["jeux"][-1]["faux"] = True
                tape_au_pave(reponse)
                time.sleep(0.4)
            attend(bus, focus_est("push button", r"^OK$"), "le bouton OK du perfectionnement")
            time.sleep(0.5)
            journal["jeux"][-1]["t_juste"] = time.time()
            touche("Return")
            debut = time.time()
            time.sleep(2.5)
            if n == 1:
                attend(bus, focus_est("push button", r"^OK$"), "OK après la correction")
                moment("correction du perfectionnement")
                touche("Return")
                debut = time.time()
        attend(bus, lambda f, focus, tout: focus and focus[0] == "text", "la question suivante du perfectionnement")
        time.sleep(2.0)
        journal["jeux"].append({"activite": "fin", "t0": time.time(), "t": time.time()})
        journal["tab_retour_perfectionnement"] = va_par_tab(bus, r"^Retour", "le retour au menu du perfectionnement")
        attend(bus, lambda f, focus, tout: f and "Perfectionnement" not in f, "la fenêtre principale")
        time.sleep(1.0)
    finally:
        journal["fin"] = time.time()
        with open(os.path.join(dossier_travail, "parcours.json"), "w") as f:
            json.dump(journal, f, ensure_ascii=False, indent=1)
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()


def paroles(dossier_travail, avec_instants=False):
    """What Orca sent to speech, in order; with avec_instants, as (seconds
    of the day, phrase)."""
    dites = []
    motif = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(\{'established'|$)")
    with open(os.path.join(dossier_travail, "orca.log"), encoding="utf-8", errors="replace") as f:
        for ligne in f:
            m = motif.match(ligne)
            if m:
                instant = int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
                dites.append((instant, m.group(4)) if avec_instants else m.group(4))
    return dites


def du_jour(t):
    """A time of the journey in seconds of the day, as Orca's log dates."""
    h = time.localtime(t)
    return h.tm_hour * 3600 + h.tm_min * 60 + h.tm_sec + (t % 1)


def entre(dites, debut, fin):
    return [d for instant, d in dites if du_jour(debut) <= instant < du_jour(fin)]


def ecoute(dossier_travail, texte, depuis, delai=7.0):
    """Waits until Orca has said a phrase starting with texte since the time
    depuis, as a blind pupil waits to hear the question before answering: a
    loaded machine can take seconds to announce a new window, and an answer
    typed before replaces the question before it is ever said. (Orca's log
    is written line by line, see orca_live_log.py; the games offer help
    after about 10 s without an answer, hence the shorter wait.)"""
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        if any(d.strip().startswith(texte) for d in entre(paroles(dossier_travail, True), depuis, time.time() + 60)):
            return True
        time.sleep(0.25)
    return False


def verifie_jeux(journal, datees):
    """Each game's question heard once while it was asked; "OUI" after a
    right answer and "NON!" (with the correction, in the perfectionnement)
    after a wrong one."""
    erreurs = []
    jeux = journal.get("jeux", [])
    if len([j for j in jeux if j["activite"] == "additions"]) < 3 \
            or len([j for j in jeux if j["activite"] == "perfectionnement"]) < 2:
        erreurs.append("les jeux n'ont pas été joués jusqu'au bout (%d questions)" % len(jeux))
    for j, suivante in zip(jeux, jeux[1:]):
        if j["activite"] == "fin":
            continue
        dites = entre(datees, j["t0"], suivante["t0"])
        fois = sum(1 for d in dites if d.strip().startswith(j["texte"]))
        print("%s %r dite %d fois: %r" % (j["activite"], j["texte"], fois, dites))
        if fois != 1:
            erreurs.append("%s: la question %r dite %d fois" % (j["activite"], j["texte"], fois))
        if j["activite"] == "perfectionnement" and j.get("faux"):
            correction = re.compile(r"^(NON!|\d+ erreurs? !) .*%s \d+ × \d+" % re.escape(j["texte"]))
            if not any(correction.search(d) for d in dites):
                erreurs.append("perfectionnement: la correction de %r n'a pas été dite" % j["texte"])
        elif j.get("faux") and not any(d.startswith("NON!") for d in dites):
            erreurs.append("%s: « NON! » n'a pas été dit après %r" % (j["activite"], j["texte"]))
        if not j.get("faux"):
            # "OUI" comes as the answer is taken, when the next question may already be on its way.
            apres = entre(datees, j["t_juste"], j["t_juste"] + 2.5) if "t_juste" in j else []
            if not any(d.startswith("OUI") for d in apres):
                erreurs.append("%s: « OUI » n'a pas été dit après %r: %r" % (j["activite"], j["texte"], apres))
    return erreurs


def verifie(dossier_travail):
    with open(os.path.join(dossier_travail, "parcours.json")) as f:
        journal = json.load(f)
    dites = paroles(dossier_travail)
    print("Orca a dit %d phrases" % len(dites))
    # Each question asked is matched, in order, with a phrase that holds it.
    i = 0
    entendues = 0
    for q in journal["questions"]:
        j = i
        while j < len(dites) and q["texte"] not in dites[j]:
            j += 1
        if j < len(dites):
            entendues += 1
            i = j + 1
    n = len(journal["questions"])
    print("questions du test entendues: %d sur %d" % (entendues, n))
    erreurs = []
    if n < 64 or entendues * 10 < n * 9:
        erreurs.append("questions du test: %d entendues sur %d posées" % (entendues, n))
    reste = dites[i:]
    if not any("Trop long!" in d for d in dites):
        erreurs.append("« Trop long! » n'a pas été dit")
    pourcent = journal.get("pourcent")
    if not pourcent or not any(pourcent.replace(" ", "") in d.replace(" ", "") for d in reste):
        erreurs.append("le pourcentage du verdict (%r) n'a pas été dit" % pourcent)
    correction = journal.get("correction")
    if not correction or not any(correction in d for d in reste):
        erreurs.append("la correction de l'apprentissage (%r) n'a pas été dite" % correction)
    # Each training question heard once between the moment it was asked
    # and the next.
    datees = paroles(dossier_travail, avec_instants=True)
    moments = {m["nom"]: m["t"] for m in journal["moments"]}
    for cle, debut, fin in (("question_apprentissage", "apprentissage pret", "correction"),
                            ("question_apprentissage_2", "correction", "retour au menu")):
        q = journal.get(cle)
        if not q or debut not in moments or fin not in moments:
            erreurs.append("l'apprentissage n'est pas allé jusqu'à %s" % cle)
            continue
        fois = sum(1 for d in entre(datees, moments[debut], moments[fin]) if d.strip() == q.strip())
        print("%s %r dite %d fois" % (cle, q, fois))
        if fois != 1:
            erreurs.append("la question de l'apprentissage %r dite %d fois" % (q, fois))
    erreurs += verifie_jeux(journal, datees)
    for cle in ("tab_retour_apprentissage", "tab_retour_additions", "tab_retour_perfectionnement"):
        print("%s: %r Tab" % (cle, journal.get(cle)))
    print("mot à la fin du champ: %r en %r ms" % (journal.get("mot_en_fin"), journal.get("mot_en_fin_ms")))
    if journal.get("mot_en_fin_ms") is None or journal["mot_en_fin_ms"] > 3000:
        erreurs.append("le champ de réponse n'a pas répondu à la question du mot à la fin de son texte (%s)"
                       % journal.get("mot_en_fin_erreur", "trop tard"))
    for e in erreurs:
        print("ÉCHEC: " + e)
    return 1 if erreurs else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "play":
        try:
            joue(sys.argv[2], sys.argv[3])
        except Echec as e:
            print("ÉCHEC du parcours: %s" % e)
            sys.exit(1)
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(verifie(sys.argv[2]))
    else:
        print(__doc__)
        sys.exit(2)
