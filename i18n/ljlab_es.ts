<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Catalogue</name>
    <message>
        <source>Translation status</source>
        <extracomment>Not shown to students: who wrote and who reviewed this language. Say that it awaits review by a native speaker who teaches physics until one has read it all.</extracomment>
        <translation>Borrador escrito para la física de secundaria en España; pendiente de revisión por un hablante nativo que enseñe física.</translation>
    </message>
</context>
<context>
    <name>Class</name>
    <message>
        <source>Your name, as your teacher will see it:</source>
        <translation>Tu nombre, tal como lo verá tu profesor o profesora:</translation>
    </message>
    <message>
        <source>Your teacher gave each student their own value for this activity.</source>
        <translation>Tu profesor o profesora ha dado a cada estudiante su propio valor para esta actividad.</translation>
    </message>
    <message>
        <source>Set by your teacher for this activity.</source>
        <translation>Fijado por tu profesor o profesora para esta actividad.</translation>
    </message>
    <message>
        <source>Handed in: {sent} sent</source>
        <extracomment>{sent}, {waiting}: numbers of hand-ins; {reason}: the server&apos;s words, in English.</extracomment>
        <translation>Entregas: {sent} enviadas</translation>
    </message>
    <message>
        <source>, {waiting} waiting for the server</source>
        <translation>, {waiting} esperando al servidor</translation>
    </message>
    <message>
        <source>. The last one was refused: {reason}</source>
        <translation>. La última fue rechazada: {reason}</translation>
    </message>
</context>
<context>
    <name>Design</name>
    <message>
        <source>Particle view</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Vista de partículas</translation>
    </message>
    <message>
        <source>Instruction</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Instrucciones</translation>
    </message>
    <message>
        <source>Density</source>
        <comment>Edit1</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Densidad</translation>
    </message>
    <message>
        <source># of Particles</source>
        <comment>Edit2</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Nº de partículas</translation>
    </message>
    <message>
        <source>Radius of Particles</source>
        <comment>Edit14</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Radio de partícula</translation>
    </message>
    <message>
        <source>Time Interval</source>
        <comment>Edit13</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Paso de tiempo</translation>
    </message>
    <message>
        <source># of Time Intervals</source>
        <comment>Edit4</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Nº de pasos</translation>
    </message>
    <message>
        <source>Max. Velocity</source>
        <comment>Edit11</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Velocidad máx.</translation>
    </message>
    <message>
        <source>TimeToEquilibrium</source>
        <comment>Edit3</comment>
        <extracomment>The label of an input field: the quantity typed in it.</extracomment>
        <translation>Pasos al equilibrio</translation>
    </message>
    <message>
        <source>Total Time</source>
        <comment>Edit12</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Tiempo total</translation>
    </message>
    <message>
        <source>Temperature</source>
        <comment>Edit5</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Energy</source>
        <comment>Edit6</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Energía</translation>
    </message>
    <message>
        <source>Pflux</source>
        <comment>Edit7</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Pflux</translation>
    </message>
    <message>
        <source>Pvirial</source>
        <comment>Edit8</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Pvirial</translation>
    </message>
    <message>
        <source>R2(t-tm)</source>
        <comment>Edit9</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>R2(t-tm)</translation>
    </message>
    <message>
        <source>Z</source>
        <comment>Edit10</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Z</translation>
    </message>
    <message>
        <source>P/nT-1</source>
        <comment>Edit15</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>P/nT-1</translation>
    </message>
    <message>
        <source>Virial/2T</source>
        <comment>Edit16</comment>
        <extracomment>The label of an output field: the quantity it shows.</extracomment>
        <translation>Virial/2T</translation>
    </message>
    <message>
        <source>INPUT</source>
        <comment>Label1</comment>
        <extracomment>A column heading, in capitals.</extracomment>
        <translation>ENTRADA</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <comment>Label13</comment>
        <extracomment>A column heading, in capitals.</extracomment>
        <translation>SALIDA</translation>
    </message>
    <message>
        <source>INPUT</source>
        <comment>Label16</comment>
        <extracomment>A column heading, in capitals.</extracomment>
        <translation>ENTRADA</translation>
    </message>
    <message>
        <source>Instruction</source>
        <comment>Button10</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Instrucciones</translation>
    </message>
    <message>
        <source>Initial Configuration</source>
        <comment>Button1</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Configuración inicial</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>Button2</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Run</source>
        <comment>Button4</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Show Movie</source>
        <comment>Button7</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Ver animación</translation>
    </message>
    <message>
        <source>Stop Movie</source>
        <comment>Button8</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Parar animación</translation>
    </message>
    <message>
        <source>Exit</source>
        <comment>Button3</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Display P--T</source>
        <comment>Button5</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Mostrar P--T</translation>
    </message>
    <message>
        <source>Stop showing PT</source>
        <comment>Button9</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Dejar de mostrar PT</translation>
    </message>
    <message>
        <source>Clear Chart PT</source>
        <comment>Button6</comment>
        <extracomment>A button: what clicking it does.</extracomment>
        <translation>Borrar gráfica PT</translation>
    </message>
    <message>
        <source>Energy Evolution</source>
        <comment>Chart2</comment>
        <extracomment>A chart&apos;s title.</extracomment>
        <translation>Evolución de la energía</translation>
    </message>
    <message>
        <source>Evolution Time</source>
        <comment>Chart2.x</comment>
        <extracomment>The title of a chart&apos;s horizontal axis.</extracomment>
        <translation>Tiempo de evolución</translation>
    </message>
    <message>
        <source>Kinetic Energy</source>
        <comment>Chart2.y</comment>
        <extracomment>The title of a chart&apos;s vertical axis.</extracomment>
        <translation>Energía cinética</translation>
    </message>
    <message>
        <source>Kinetic</source>
        <comment>Series2</comment>
        <extracomment>A chart series&apos; name, in its data.</extracomment>
        <translation>Cinética</translation>
    </message>
    <message>
        <source>Potential</source>
        <comment>Series3</comment>
        <extracomment>A chart series&apos; name, in its data.</extracomment>
        <translation>Potencial</translation>
    </message>
    <message>
        <source>Pressure Vs Temperature</source>
        <comment>Chart1</comment>
        <extracomment>A chart&apos;s title.</extracomment>
        <translation>Presión frente a temperatura</translation>
    </message>
    <message>
        <source>temperature</source>
        <comment>Chart1.x</comment>
        <extracomment>The title of a chart&apos;s horizontal axis.</extracomment>
        <translation>temperatura</translation>
    </message>
    <message>
        <source>pressure</source>
        <comment>Chart1.y</comment>
        <extracomment>The title of a chart&apos;s vertical axis.</extracomment>
        <translation>presión</translation>
    </message>
    <message>
        <source>(Pflux + Pvirial)/2</source>
        <comment>Series1</comment>
        <extracomment>A chart series&apos; name, in its data.</extracomment>
        <translation>(Pflux + Pvirial)/2</translation>
    </message>
    <message>
        <source>(Pflux+Pvirial)/2</source>
        <comment>Series1.legend</comment>
        <extracomment>A chart series&apos; short label in the legend.</extracomment>
        <translation>(Pflux+Pvirial)/2</translation>
    </message>
    <message>
        <source>pressure P</source>
        <comment>MechanicalSeries</comment>
        <extracomment>A chart series&apos; name, in its data.</extracomment>
        <translation>presión P</translation>
    </message>
    <message>
        <source>1. Please click the &quot;instruction&quot; button again to make </source>
        <comment>Memo1.1</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>1. Pulsa otra vez el botón &quot;Instrucciones&quot; para que </translation>
    </message>
    <message>
        <source>the instruction window vanish after you read through </source>
        <comment>Memo1.2</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>desaparezca la ventana de instrucciones cuando las </translation>
    </message>
    <message>
        <source>the instructions.</source>
        <comment>Memo1.3</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>hayas leído.</translation>
    </message>
    <message>
        <source>2. Please click the &quot;Initial Configuration&quot; Button first </source>
        <comment>Memo1.4</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>2. Pulsa primero el botón &quot;Configuración inicial&quot; </translation>
    </message>
    <message>
        <source>after you give all the input parameters. You may also </source>
        <comment>Memo1.5</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>cuando hayas dado todos los datos de entrada. También </translation>
    </message>
    <message>
        <source>use the numbers originally appeared in the input </source>
        <comment>Memo1.6</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>puedes usar los números que aparecen al principio en </translation>
    </message>
    <message>
        <source>windows. </source>
        <comment>Memo1.7</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>las casillas. </translation>
    </message>
    <message>
        <source>3. For the Range of the parameters please read the </source>
        <comment>Memo1.8</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>3. Para el intervalo de valores de los datos, lee el </translation>
    </message>
    <message>
        <source>readmefile,&quot;readme4Kolt&quot;. </source>
        <comment>Memo1.9</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>archivo léame, &quot;readme4Kolt&quot;. </translation>
    </message>
    <message>
        <source>4. Want to see the continuous motion?</source>
        <comment>Memo1.10</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>4. ¿Quieres ver el movimiento continuo?</translation>
    </message>
    <message>
        <source>Click the &quot;Show Movie&quot; button.</source>
        <comment>Memo1.11</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>Pulsa el botón &quot;Ver animación&quot;.</translation>
    </message>
    <message>
        <source>5. If you  want to see the result of Pressure changing </source>
        <comment>Memo1.12</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>5. Si quieres ver cómo cambia la presión con la </translation>
    </message>
    <message>
        <source>with Temperature, click the &quot;Display P--T&quot; button.</source>
        <comment>Memo1.13</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>temperatura, pulsa el botón &quot;Mostrar P--T&quot;.</translation>
    </message>
    <message>
        <source>6. Click The &quot;Clear&quot; button before you initialize the </source>
        <comment>Memo1.14</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>6. Pulsa el botón &quot;Borrar&quot; antes de volver a iniciar </translation>
    </message>
    <message>
        <source>program  again.</source>
        <comment>Memo1.15</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>el programa.</translation>
    </message>
    <message>
        <source>7. If you want to get out of this program, please click</source>
        <comment>Memo1.16</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>7. Si quieres salir de este programa, pulsa</translation>
    </message>
    <message>
        <source>the &quot;Exit&quot; Button.</source>
        <comment>Memo1.17</comment>
        <extracomment>A line of the instruction panel (316 pixels across): keep each line about as long as the English one, and keep its trailing space.</extracomment>
        <translation>el botón &quot;Salir&quot;.</translation>
    </message>
</context>
<context>
    <name>Explanations</name>
    <message>
        <source>The particles in the box, where they are after the last step. Each picture hangs to the right of and below its particle; the box has the view&apos;s proportions and repeats itself beyond every edge. Right-click and tick &quot;Draw Particles to Scale&quot; to see each particle at its real size.</source>
        <comment>image1</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Las partículas en la caja, donde están tras el último paso. Cada dibujo queda a la derecha y por debajo de su partícula; la caja tiene las proporciones de la vista y se repite más allá de cada borde. Haz clic con el botón derecho y marca «Dibujar partículas a escala» para ver cada partícula con su tamaño real.</translation>
    </message>
    <message>
        <source>How to use the program.</source>
        <comment>Memo1</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cómo usar el programa.</translation>
    </message>
    <message>
        <source>How crowded the particles are: how many sit on each unit of area. Number density n in reduced units (particle size σ = 1). The box gets the view&apos;s proportions and an area of about N/n, its sides rounded down to whole numbers, so the density reached is a little higher. Below about 0.3 the system is a gas, around 0.7 a liquid; above about 1 the starting grid presses the particles into each other&apos;s repulsive cores and the energy blows up.</source>
        <comment>Edit1</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Lo juntas que están las partículas: cuántas hay en cada unidad de superficie. Densidad numérica n en unidades reducidas (tamaño de partícula σ = 1). La caja toma las proporciones de la vista y una superficie de unas N/n, con los lados redondeados hacia abajo a números enteros, así que la densidad que se alcanza es algo mayor. Por debajo de 0,3 más o menos el sistema es un gas, hacia 0,7 un líquido; por encima de 1 aproximadamente la red de partida mete unas partículas en los núcleos repulsivos de otras y la energía se dispara.</translation>
    </message>
    <message>
        <source>How many particles there are: 2 to 250. A single particle does not fill one row of the starting grid and is refused with an error; fewer than about 20 give noisy averages.</source>
        <comment>Edit2</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuántas partículas hay: de 2 a 250. Una sola partícula no llena una fila de la red de partida y se rechaza con un error; con menos de unas 20 los promedios salen con mucho ruido.</translation>
    </message>
    <message>
        <source>How close two particles may come before they bounce off each other like billiard balls. This is the radius of a hard core around each particle&apos;s centre: when another particle&apos;s centre comes inside it while the two approach, they exchange their velocities. The bouncing pair gets no force in that step, so at 0.9 the total energy drains slowly (about a quarter over 10⁶ steps at density 0.3), and at a large time step it can grow instead; at 0.5 and below it hardly ever acts.</source>
        <comment>Edit14</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Lo cerca que pueden llegar dos partículas antes de rebotar una contra otra como bolas de billar. Es el radio de un núcleo duro alrededor del centro de cada partícula: cuando el centro de otra partícula entra en él mientras las dos se acercan, intercambian sus velocidades. La pareja que rebota no recibe fuerza en ese paso, de modo que con 0,9 la energía total se va perdiendo poco a poco (alrededor de una cuarta parte en 10⁶ pasos con densidad 0,3), y con un paso de tiempo grande puede crecer en su lugar; con 0,5 o menos casi nunca actúa.</translation>
    </message>
    <message>
        <source>How far the clock moves on in each step of the simulation: smaller is more accurate but slower. The time step Δt of the velocity-Verlet integrator, in reduced time units. 0.001 to 0.005 conserves energy well; at 0.01 a dense fluid with the hard core gains energy run after run, and much above the energy runs away and runs end with &quot;System is not in equilibrium!&quot;.</source>
        <comment>Edit13</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuánto avanza el reloj en cada paso de la simulación: más pequeño es más preciso pero más lento. El paso de tiempo Δt del integrador de Verlet en velocidades, en unidades reducidas de tiempo. De 0,001 a 0,005 conserva bien la energía; con 0,01 un fluido denso con núcleo duro gana energía en cada ejecución, y mucho más arriba la energía se dispara y las ejecuciones terminan con «¡El sistema no está en equilibrio!».</translation>
    </message>
    <message>
        <source>How many steps one Run (or one movie frame) makes. A Run plots one energy point every steps/20 steps. Typing here empties the energy chart.</source>
        <comment>Edit4</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuántos pasos da una ejecución (o un fotograma de la animación). Una ejecución dibuja un punto de energía cada pasos/20 pasos. Escribir aquí vacía la gráfica de energía.</translation>
    </message>
    <message>
        <source>How fast the particles may start: the larger, the hotter the start. Each velocity component starts uniform between 0 and this bound, then the mean is subtracted so that the total momentum is zero. The starting temperature is about bound²/12 (5 gives about 2).</source>
        <comment>Edit11</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Lo rápido que pueden empezar las partículas: cuanto mayor, más caliente el comienzo. Cada componente de la velocidad empieza uniforme entre 0 y esta cota, y después se resta la media para que el momento lineal total sea cero. La temperatura inicial es de alrededor de cota²/12 (5 da alrededor de 2).</translation>
    </message>
    <message>
        <source>How many steps each point of the pressure-temperature sweep settles and then measures. Each point builds a fresh start with a random velocity bound between 0 and Max. Velocity, runs this many steps to settle (equilibrate), then as many again to measure. Typing here empties that chart.</source>
        <comment>Edit3</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuántos pasos se estabiliza y luego mide cada punto del barrido presión-temperatura. Cada punto parte de un comienzo nuevo con una cota de velocidad aleatoria entre 0 y Velocidad máx., da este número de pasos para estabilizarse (equilibrarse) y otros tantos para medir. Escribir aquí vacía esa gráfica.</translation>
    </message>
    <message>
        <source>How much simulated time has passed since Initial Configuration. The number of steps times Δt, added up over every Run and movie frame.</source>
        <comment>Edit12</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuánto tiempo simulado ha pasado desde Configuración inicial. El número de pasos por Δt, sumado en todas las ejecuciones y fotogramas de la animación.</translation>
    </message>
    <message>
        <source>How hot the fluid is: the average energy of motion of a particle. Temperature T = ⟨K⟩/N, the mean kinetic energy per particle over the last run (mass 1, Boltzmann&apos;s constant 1; in two dimensions each particle carries T of kinetic energy on average).</source>
        <comment>Edit5</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Lo caliente que está el fluido: la energía de movimiento media de una partícula. Temperatura T = ⟨K⟩/N, la energía cinética media por partícula en la última ejecución (masa 1, constante de Boltzmann 1; en dos dimensiones cada partícula lleva en promedio una energía cinética T).</translation>
    </message>
    <message>
        <source>The energy of motion plus the energy of the forces between particles, per particle. (⟨K⟩ + ⟨U⟩)/N averaged over the last run; U is the Lennard-Jones energy 4(1/r¹² − 1/r⁶) of the pairs closer than 2. With a small time step it stays near its starting value.</source>
        <comment>Edit6</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>La energía de movimiento más la energía de las fuerzas entre partículas, por partícula. (⟨K⟩ + ⟨U⟩)/N promediada en la última ejecución; U es la energía de Lennard-Jones 4(1/r¹² − 1/r⁶) de las parejas a menos de 2. Con un paso de tiempo pequeño se mantiene cerca de su valor inicial.</translation>
    </message>
    <message>
        <source>How hard the particles that cross the box edges push, counted from the momentum they carry across. (Fx/(2Lx) + Fy/(2Ly)) / (Δt·steps), Fx and Fy the momentum through the vertical and the horizontal edges; each flux is divided by the other side&apos;s length, so an ideal gas gives nT·(Lx/Ly + Ly/Lx)/2, about 1.2 nT in the default box. It is 0 when no particle crossed an edge, and noisy in short runs. The forces acting across the edges are left out, so it is not the fluid&apos;s pressure (at density 0.8 about a sixth of it); the Measurements window and the lab record&apos;s pressure column give that.</source>
        <comment>Edit7</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Lo fuerte que empujan las partículas que cruzan los bordes de la caja, contado a partir del momento lineal que llevan al cruzar. (Fx/(2Lx) + Fy/(2Ly)) / (Δt·pasos), con Fx y Fy el momento lineal que atraviesa los bordes verticales y horizontales; cada flujo se divide por la longitud del otro lado, así que un gas ideal da nT·(Lx/Ly + Ly/Lx)/2, alrededor de 1,2 nT en la caja por defecto. Vale 0 cuando ninguna partícula ha cruzado un borde, y tiene mucho ruido en ejecuciones cortas. Deja fuera las fuerzas que actúan a través de los bordes, así que no es la presión del fluido (con densidad 0,8 es alrededor de una sexta parte de ella); esa la dan la ventana Medidas y la columna de presión del registro de laboratorio.</translation>
    </message>
    <message>
        <source>A pressure from the particles&apos; positions and forces, as a textbook formula writes it. ⟨K⟩/A + ⟨Σ(x·ax + y·ay)⟩/(2A), A = Lx·Ly the box area, x, y the positions in the box and ax, ay the accelerations. In a periodic box the sum averages to about 0, so it stays near nT at every density: not the fluid&apos;s pressure. That is the lab record&apos;s pressure column: the same formula with the pair separations, ⟨K⟩/A + ⟨Σ r·F⟩/(2A) over the pairs, hard-core exchanges included.</source>
        <comment>Edit8</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Una presión a partir de las posiciones y las fuerzas de las partículas, tal como la escribe una fórmula de libro de texto. ⟨K⟩/A + ⟨Σ(x·ax + y·ay)⟩/(2A), con A = Lx·Ly el área de la caja, x, y las posiciones en la caja y ax, ay las aceleraciones. En una caja periódica la suma promedia alrededor de 0, así que se queda cerca de nT a cualquier densidad: no es la presión del fluido. Esa es la columna de presión del registro de laboratorio: la misma fórmula con las separaciones entre parejas, ⟨K⟩/A + ⟨Σ r·F⟩/(2A) sobre las parejas, incluidos los intercambios del núcleo duro.</translation>
    </message>
    <message>
        <source>How far the particles moved during the last run (the average of the squared distance). The average over particles of (x − x0)² + (y − y0)², x0, y0 the positions at its start. The positions are wrapped into the box, so a particle that crossed an edge counts as having jumped about a box length: read it as diffusion only when no particle crossed an edge.</source>
        <comment>Edit9</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuánto se han desplazado las partículas durante la última ejecución (el promedio de la distancia al cuadrado). El promedio sobre las partículas de (x − x0)² + (y − y0)², con x0, y0 las posiciones al comienzo. Las posiciones se devuelven al interior de la caja, así que una partícula que cruza un borde cuenta como si hubiera saltado casi la longitud de la caja: léelo como difusión solo cuando ninguna partícula haya cruzado un borde.</translation>
    </message>
    <message>
        <source>How much the particles still move as they did at the start of the run. Velocity correlation Z: the average over particles of v·v0, the final velocity times the velocity at the start of the last run. It is 2T for a run too short to change anything and falls towards 0 as collisions randomise the velocities.</source>
        <comment>Edit10</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuánto se siguen moviendo las partículas como al comienzo de la ejecución. Correlación de velocidades Z: el promedio sobre las partículas de v·v0, la velocidad final por la velocidad al comienzo de la última ejecución. Vale 2T en una ejecución demasiado corta para cambiar nada y baja hacia 0 a medida que los choques desordenan las velocidades.</translation>
    </message>
    <message>
        <source>How far the two pressures above are from those of an ideal gas. (Pflux + Pvirial) / (2nT) − 1, n the typed density. Neither is the fluid&apos;s pressure, so this is not the compressibility factor minus 1 and stays within a few tenths of 0 at any density; the lab record&apos;s compressibility_factor, P/(nT) with the fluid&apos;s pressure, is. When no particle crossed an edge Pflux is 0, which pulls it towards −0.5.</source>
        <comment>Edit15</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cuánto se alejan las dos presiones de arriba de las de un gas ideal. (Pflux + Pvirial) / (2nT) − 1, con n la densidad escrita. Ninguna de las dos es la presión del fluido, así que esto no es el factor de compresibilidad menos 1 y se queda a unas décimas de 0 a cualquier densidad; el compressibility_factor del registro de laboratorio, P/(nT) con la presión del fluido, sí lo es. Cuando ninguna partícula ha cruzado un borde Pflux vale 0, lo que lo lleva hacia −0,5.</translation>
    </message>
    <message>
        <source>The pull and push between particles, measured against their energy of motion. The virial per particle over 2T: ⟨x·ax + y·ay⟩/(2T), with the positions in the box. 0 when no forces act, and about 0 at every density in a periodic box, for the same reason as Pvirial.</source>
        <comment>Edit16</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>La atracción y la repulsión entre partículas, comparadas con su energía de movimiento. El virial por partícula entre 2T: ⟨x·ax + y·ay⟩/(2T), con las posiciones en la caja. 0 cuando no actúan fuerzas, y alrededor de 0 a cualquier densidad en una caja periódica, por la misma razón que Pvirial.</translation>
    </message>
    <message>
        <source>Shows or hides the instructions. The first click also enables Initial Configuration and Clear.</source>
        <comment>Button10</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Muestra u oculta las instrucciones. El primer clic también activa Configuración inicial y Borrar.</translation>
    </message>
    <message>
        <source>Places the particles in the box on a regular grid and gives them random speeds. Reads the inputs, builds the box and a staggered lattice with random velocities of zero total momentum, and draws it. Its total energy E0 is the reference of the equilibrium test.</source>
        <comment>Button1</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Coloca las partículas en la caja en una red regular y les da velocidades aleatorias. Lee las entradas, construye la caja y una red escalonada con velocidades aleatorias de momento lineal total cero, y la dibuja. Su energía total E0 es la referencia de la prueba de equilibrio.</translation>
    </message>
    <message>
        <source>Whitens the particle view. When no movie or run is going, Initial Configuration becomes available again. Charts and outputs stay.</source>
        <comment>Button2</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Deja en blanco la vista de partículas. Cuando no hay animación ni ejecución en marcha, Configuración inicial vuelve a estar disponible. Las gráficas y las salidas se quedan.</translation>
    </message>
    <message>
        <source>Lets the particles move for &quot;# of Time Intervals&quot; steps and shows the averages. Plots the energies per particle of the velocity-Verlet steps. When the mean total energy E drifts from E0 by more than |E0|, or than the configuration&apos;s kinetic energy K0 where that is larger (E0 near 0), it stops with &quot;not in equilibrium&quot;.</source>
        <comment>Button4</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Deja que las partículas se muevan durante «Nº de pasos» pasos y muestra los promedios. Dibuja las energías por partícula de los pasos de Verlet en velocidades. Cuando la energía total media E se aleja de E0 más que |E0|, o que la energía cinética K0 de la configuración cuando esta es mayor (E0 cerca de 0), se detiene con «no está en equilibrio».</translation>
    </message>
    <message>
        <source>Lets the particles move on and on, redrawing them after every batch of steps. Runs one batch of &quot;# of Time Intervals&quot; steps per timer tick until Stop Movie; the energy points go on accumulating.</source>
        <comment>Button7</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Deja que las partículas se muevan sin parar, dibujándolas de nuevo tras cada tanda de pasos. Da una tanda de «Nº de pasos» pasos en cada tic del temporizador hasta Parar animación; los puntos de energía se siguen acumulando.</translation>
    </message>
    <message>
        <source>Stops the movie; the system stays as it is, ready for Run or another movie.</source>
        <comment>Button8</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Detiene la animación; el sistema se queda como está, listo para Ejecutar o para otra animación.</translation>
    </message>
    <message>
        <source>Closes the program at once; nothing is saved.</source>
        <comment>Button3</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Cierra el programa en el acto; no se guarda nada.</translation>
    </message>
    <message>
        <source>Measures pressure against temperature for one new system after another, one point each. Every 10 ms a fresh system with a random velocity bound is equilibrated and measured, and the mean (Pflux + Pvirial)/2 is plotted against its temperature.</source>
        <comment>Button5</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Mide la presión frente a la temperatura para un sistema nuevo tras otro, un punto cada uno. Cada 10 ms se equilibra y se mide un sistema nuevo con una cota de velocidad aleatoria, y la media (Pflux + Pvirial)/2 se dibuja frente a su temperatura.</translation>
    </message>
    <message>
        <source>Stops the sweep; its points stay on the chart.</source>
        <comment>Button9</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Detiene el barrido; sus puntos se quedan en la gráfica.</translation>
    </message>
    <message>
        <source>Deletes every point of the pressure-temperature chart.</source>
        <comment>Button6</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Borra todos los puntos de la gráfica presión-temperatura.</translation>
    </message>
    <message>
        <source>The energy of motion (red) and of the forces (green) per particle, as the run goes on. Each point is averaged over the steps since the previous one. The horizontal axis counts steps: for a Run the step number times the sampling interval (steps/20), for the movie the total number of movie steps; it is not the simulated time.</source>
        <comment>Chart2</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>La energía de movimiento (rojo) y la de las fuerzas (verde) por partícula, a medida que avanza la ejecución. Cada punto es el promedio de los pasos desde el anterior. El eje horizontal cuenta pasos: en una ejecución, el número de paso por el intervalo de muestreo (pasos/20); en la animación, el número total de pasos de la animación; no es el tiempo simulado.</translation>
    </message>
    <message>
        <source>One point per sweep step: a pressure against the temperature of that step. The point is the mean (Pflux + Pvirial)/2; both stay near nT, so the points scatter about the line P = nT at any density. The fluid&apos;s pressure of each point is in the lab record&apos;s pressure column, and on this chart with the right-click menu&apos;s &quot;Show Pressure P&quot;.</source>
        <comment>Chart1</comment>
        <extracomment>What the control means, in its tooltip and for a screen reader.</extracomment>
        <translation>Un punto por cada paso del barrido: una presión frente a la temperatura de ese paso. El punto es la media (Pflux + Pvirial)/2; las dos se quedan cerca de nT, así que los puntos se reparten alrededor de la recta P = nT a cualquier densidad. La presión del fluido de cada punto está en la columna de presión del registro de laboratorio, y en esta gráfica con «Mostrar presión P» del menú del botón derecho.</translation>
    </message>
</context>
<context>
    <name>Measurements</name>
    <message>
        <source>Speed Distribution</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Distribución de velocidades</translation>
    </message>
    <message>
        <source>speed |v|</source>
        <translation>rapidez |v|</translation>
    </message>
    <message>
        <source>probability density</source>
        <translation>densidad de probabilidad</translation>
    </message>
    <message>
        <source>Pair Distribution g(r)</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Distribución de pares g(r)</translation>
    </message>
    <message>
        <source>distance r</source>
        <translation>distancia r</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Medidas</translation>
    </message>
    <message>
        <source>Measurements of the last run</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Medidas de la última ejecución</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Magnitud</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>speeds</source>
        <translation>velocidades</translation>
    </message>
    <message>
        <source>Maxwell-Boltzmann at T</source>
        <translation>Maxwell-Boltzmann a T</translation>
    </message>
    <message>
        <source>hard core</source>
        <translation>núcleo duro</translation>
    </message>
    <message>
        <source>cut-off r = </source>
        <translation>corte r = </translation>
    </message>
    <message>
        <source>hard core r = </source>
        <translation>núcleo duro r = </translation>
    </message>
    <message>
        <source>Close Measurements</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Cerrar Medidas</translation>
    </message>
    <message>
        <source>Speed Distribution menu</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Menú de Distribución de velocidades</translation>
    </message>
    <message>
        <source>Pair Distribution g(r) menu</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Menú de Distribución de pares g(r)</translation>
    </message>
    <message>
        <source>cut-off</source>
        <translation>corte</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>Copy Results</source>
        <translation>Copiar resultados</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Copiar imagen</translation>
    </message>
    <message>
        <source>Save Image…</source>
        <translation>Guardar imagen…</translation>
    </message>
    <message>
        <source>Copy Data</source>
        <translation>Copiar datos</translation>
    </message>
    <message>
        <source>Save Data…</source>
        <translation>Guardar datos…</translation>
    </message>
    <message>
        <source>Show Ideal Gas P = nT</source>
        <translation>Mostrar gas ideal P = nT</translation>
    </message>
    <message>
        <source>Show Pressure P</source>
        <translation>Mostrar presión P</translation>
    </message>
    <message>
        <source>Save State…</source>
        <translation>Guardar estado…</translation>
    </message>
    <message>
        <source>Load State…</source>
        <translation>Cargar estado…</translation>
    </message>
    <message>
        <source>Draw Particles to Scale</source>
        <translation>Dibujar partículas a escala</translation>
    </message>
    <message>
        <source>Each particle as a disc of its real size (diameter 1, the Lennard-Jones sigma), so that a gas, a liquid and a packed lattice look different.</source>
        <translation>Cada partícula como un disco de su tamaño real (diámetro 1, la sigma de Lennard-Jones), para que un gas, un líquido y una red compacta se vean distintos.</translation>
    </message>
    <message>
        <source>Show Measurements…</source>
        <translation>Mostrar medidas…</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reducir</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamaño real</translation>
    </message>
    <message>
        <source>Fit to the screen</source>
        <translation>Ajustar a la pantalla</translation>
    </message>
    <message>
        <source>Language</source>
        <extracomment>The menu of the languages the window can show (each named in its own language).</extracomment>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Copy Lab Record</source>
        <translation>Copiar registro de laboratorio</translation>
    </message>
    <message>
        <source>Save Lab Record…</source>
        <translation>Guardar registro de laboratorio…</translation>
    </message>
    <message>
        <source>The lab speaks %1 from its next start.</source>
        <translation>Idioma elegido: %1. Se aplica la próxima vez que se abra el laboratorio.</translation>
    </message>
    <message>
        <source>Save Image as SVG…</source>
        <translation>Guardar imagen como SVG…</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Invalid Input! Please Input again! All the inputs must be positive!</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>¡Entrada no válida! ¡Vuelve a introducir los datos! ¡Todas las entradas deben ser positivas!</translation>
    </message>
    <message>
        <source>Invalid Input! Please Input again! The number of particles must not exceed %1!</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>¡Entrada no válida! ¡Vuelve a introducir los datos! ¡El número de partículas no puede pasar de %1!</translation>
    </message>
    <message>
        <source>Invalid Input! Please Input again! The input must be a positive Integer!</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>¡Entrada no válida! ¡Vuelve a introducir los datos! ¡El valor debe ser un número entero positivo!</translation>
    </message>
    <message>
        <source>Invalid Input! Please Input again! The input must be a positive integer!</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>¡Entrada no válida! ¡Vuelve a introducir los datos! ¡El valor debe ser un número entero positivo!</translation>
    </message>
    <message>
        <source>System is not in equilibrium!Please reinitialize the system!</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>¡El sistema no está en equilibrio! ¡Vuelve a iniciar el sistema!</translation>
    </message>
    <message>
        <source>Floating point division by zero</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>División por cero en coma flotante</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>Operación no válida en coma flotante</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>Desbordamiento en coma flotante</translation>
    </message>
    <message>
        <source>Integer overflow</source>
        <extracomment>A message box&apos;s text or a fault&apos;s.</extracomment>
        <translation>Desbordamiento de entero</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: falta el valor</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not greater than 0</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos; no es mayor que 0</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is too large or too small to hold</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos; es demasiado grande o demasiado pequeño para guardarlo</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos; no es un número</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos;: in this language setting the decimal separator is &apos;%3&apos;</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos;: con esta configuración de idioma el separador decimal es &apos;%3&apos;</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; has spaces after the number</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos; tiene espacios después del número</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is too large for a whole number</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos; es demasiado grande para un número entero</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a whole number</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: &apos;%2&apos; no es un número entero</translation>
    </message>
    <message>
        <source>%1: %2 is more than this window&apos;s %3</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>%1: %2 supera el máximo de esta ventana, %3</translation>
    </message>
    <message>
        <source>Mean total energy of the run E = %1, initial energy E0 = %2, initial kinetic energy K0 = %3. The run counts as out of equilibrium when |E - E0| &gt; max(|E0|, K0): here |E - E0| = %4 and the bound is K0 = %5 (|E0| is smaller, as it is wherever E0 is near 0).</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>Energía total media de la ejecución E = %1, energía inicial E0 = %2, energía cinética inicial K0 = %3. La ejecución se considera fuera del equilibrio cuando |E - E0| &gt; max(|E0|, K0): aquí |E - E0| = %4 y el límite es K0 = %5 (|E0| es menor, como ocurre siempre que E0 está cerca de 0).</translation>
    </message>
    <message>
        <source>Mean total energy of the run E = %1, initial energy E0 = %2, initial kinetic energy K0 = %3. The run counts as out of equilibrium when |E - E0| &gt; max(|E0|, K0): here |E - E0| = %4 and the bound is |E0| = %5.</source>
        <extracomment>A message: %1, %2 ... stand for a caption, a typed text or a number, put back in their place.</extracomment>
        <translation>Energía total media de la ejecución E = %1, energía inicial E0 = %2, energía cinética inicial K0 = %3. La ejecución se considera fuera del equilibrio cuando |E - E0| &gt; max(|E0|, K0): aquí |E - E0| = %4 y el límite es |E0| = %5.</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Copies a spreadsheet row of the inputs, the outputs and the run&apos;s pressure, density, velocity bound and energies.</source>
        <comment>Copy Results</comment>
        <translation>Copia una fila de hoja de cálculo con las entradas, las salidas y la presión, la densidad, la cota de velocidad y las energías de la ejecución.</translation>
    </message>
    <message>
        <source>Downloads the lab record: one CSV row per Initial Configuration, Run, movie and sweep point of this session.</source>
        <comment>Save Lab Record…</comment>
        <translation>Descarga el registro de laboratorio: una fila CSV por cada Configuración inicial, ejecución, animación y punto del barrido de esta sesión.</translation>
    </message>
    <message>
        <source>Downloads the system as a state file, which Load State… or ljlab-run --load-state continues bit for bit.</source>
        <comment>Save State…</comment>
        <translation>Descarga el sistema como archivo de estado, que Cargar estado… o ljlab-run --load-state continúan bit a bit.</translation>
    </message>
    <message>
        <source>Makes a state file from your computer (at most 250 particles) the lab&apos;s system.</source>
        <comment>Load State…</comment>
        <translation>Convierte un archivo de estado de tu ordenador (250 partículas como máximo) en el sistema del laboratorio.</translation>
    </message>
    <message>
        <source>Opens the Measurements panel: the last run&apos;s fluid pressure with its error, energies, the speed distribution and g(r). Ctrl+M.</source>
        <comment>Show Measurements…</comment>
        <translation>Abre el panel Medidas: la presión del fluido de la última ejecución con su error, las energías, la distribución de velocidades y g(r). Ctrl+M.</translation>
    </message>
    <message>
        <source>Opens readme4Kolt: the sensible range of every input, what each output means, four experiments to start with.</source>
        <comment>Readme</comment>
        <translation>Abre readme4Kolt: el intervalo razonable de cada entrada, lo que significa cada salida y cuatro experimentos para empezar.</translation>
    </message>
    <message>
        <source>Sends this session&apos;s lab record to your teacher&apos;s class, under the name you give: the server runs it again from its seed and marks each result reproduced or not.</source>
        <comment>Hand in</comment>
        <translation>Envía el registro de laboratorio de esta sesión a la clase de tu profesor o profesora, con el nombre que indiques: el servidor lo vuelve a ejecutar desde su semilla y marca cada resultado como reproducido o no.</translation>
    </message>
    <message>
        <source>Then tap any control to read its explanation. A long press on a control, or F1 on the focused one, does the same.</source>
        <comment>What is this?</comment>
        <translation>Después toca cualquier control para leer su explicación. Una pulsación larga sobre un control, o F1 sobre el que tiene el foco, hace lo mismo.</translation>
    </message>
    <message>
        <source>The readme could not be loaded.</source>
        <translation>No se ha podido cargar el léame.</translation>
    </message>
    <message>
        <source>The readme could not be loaded: the page is offline and has not kept it.</source>
        <translation>No se ha podido cargar el léame: la página no tiene conexión y no lo ha guardado.</translation>
    </message>
    <message>
        <source>English</source>
        <extracomment>The name of the language of this catalogue, in that language (Español, Français, 中文).</extracomment>
        <translation>Español</translation>
    </message>
    <message>
        <source>The lab is closed.</source>
        <translation>El laboratorio está cerrado.</translation>
    </message>
    <message>
        <source>Start again</source>
        <translation>Empezar de nuevo</translation>
    </message>
    <message>
        <source>Loading the lab…</source>
        <translation>Cargando el laboratorio…</translation>
    </message>
    <message>
        <source>Particle view menu</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Menú de la vista de partículas</translation>
    </message>
    <message>
        <source>Lab</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Laboratorio</translation>
    </message>
    <message>
        <source>Close the readme</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Cerrar el léame</translation>
    </message>
    <message>
        <source>Close the explanation</source>
        <extracomment>A screen reader&apos;s name of a part of the page.</extracomment>
        <translation>Cerrar la explicación</translation>
    </message>
    <message>
        <source>%1 menu</source>
        <translation>Menú de %1</translation>
    </message>
    <message>
        <source>Running…</source>
        <translation>Calculando…</translation>
    </message>
    <message>
        <source>Language</source>
        <extracomment>The lab bar&apos;s choice of the page&apos;s language.</extracomment>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Readme</source>
        <translation>Léame</translation>
    </message>
    <message>
        <source>What is this?</source>
        <translation>¿Qué es esto?</translation>
    </message>
    <message>
        <source>ljlab (closed)</source>
        <translation>ljlab (cerrado)</translation>
    </message>
    <message>
        <source>Hand in</source>
        <translation>Entregar</translation>
    </message>
    <message>
        <source>ljlab — a Lennard-Jones fluid</source>
        <translation>ljlab — un fluido de Lennard-Jones</translation>
    </message>
    <message>
        <source>ljlab: a Lennard-Jones fluid</source>
        <translation>ljlab: un fluido de Lennard-Jones</translation>
    </message>
</context>
</TS>
